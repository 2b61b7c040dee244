#pragma once

namespace quorimet {

// An edit box that shows one field of a table record. The main window's key
// handler asks it whether its record is being edited or inserted, and clears
// the field to null when the user presses Escape there; the form widgets of
// the table windows implement it.
class DataAwareEdit
{
public:
    virtual ~DataAwareEdit() = default;

    // True while the record the box shows is being edited or inserted.
    virtual bool isEditing() const = 0;
    // Sets the field the box shows to null (not to an empty text).
    virtual void clearField() = 0;
};

} // namespace quorimet
