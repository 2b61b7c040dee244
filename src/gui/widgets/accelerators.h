#pragma once

#include <QStringList>

namespace quorimet {

// The captions of one menu (or of a menu bar's menus) with an Alt accelerator
// each: a caption that marks its letter already ("&Contents") keeps it; the
// others take the first letter of one of their words that no other caption
// of the list has taken, else any free letter or digit, marked with "&". A
// caption with no free letter is left as it is. Letter case is ignored.
QStringList withAccelerators(const QStringList &captions);

// The caption as shown, without its accelerator mark ("&&" stays one "&").
QString withoutAccelerator(const QString &caption);

} // namespace quorimet
