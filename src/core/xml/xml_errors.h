#pragma once

#include "base/errors.h"

namespace quorimet {

// A failure of the XML library: an end tag that closes no open element, a
// lookup without a match, a child lookup on a node without children. The
// message is the text the user sees.
class XmlError : public Error
{
public:
    using Error::Error;
};

// An index outside the node list: an end tag while no element is open, a
// cursor move on an empty list.
class XmlIndexError : public XmlError
{
public:
    using XmlError::XmlError;
};

// A call whose arguments cannot be used, such as an odd number of keys for a
// lookup by attribute values.
class XmlRangeError : public XmlError
{
public:
    using XmlError::XmlError;
};

// A node's text that is not a number.
class XmlConversionError : public XmlError
{
public:
    using XmlError::XmlError;
};

} // namespace quorimet
