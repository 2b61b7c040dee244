#pragma once

#include <QString>

namespace quorimet {

// A name that becomes part of a file name: a project called "../x" or "A/B"
// must not lead the file into another folder, so path separators (and the
// NUL character no file name holds) become "_".
inline QString fileNamePart(QString name)
{
    for (QChar &c : name)
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'_';
    return name;
}

} // namespace quorimet
