#pragma once

#include "tables/field_def.h"
#include "tables/table_logic.h"

#include <QList>
#include <QString>

#include <memory>

namespace quorimet {

// The definition of one measurement window (actors, use cases, objects,
// interfaces, components, test cases): a plain grid window that adds only
// its caption, table, fields and help context to the framework.
struct MeasurementTableDef
{
    QString windowClass; // "TfrmObjectsDG"
    QString caption;     // "Object Table"
    QString tableName;   // "Objects.DB"
    int helpContext = 0; // 0 = none
    QString viewAction;  // the main window's action that shows it, "ActShowObjects"
    QString nameField;   // the row's name column, "Object_Name"
    QString typeField;   // the type code column, "Object_Type"
    // Persistent fields: the grid columns in order, then the hidden
    // Project_Index and type code fields.
    QList<FieldDef> fields;
};

// The six definitions, in the order actors, use cases, objects, interfaces,
// components, test cases.
const QList<MeasurementTableDef> &measurementTables();
// A definition by window class or table name (".DB" suffix and letter case
// ignored); nullptr when there is none.
const MeasurementTableDef *findMeasurementTable(const QString &windowClassOrTable);

// The logic of a measurement window: the framework unchanged, with the
// definition's caption, table, fields and help context.
std::unique_ptr<SimpleGridLogic> createMeasurementLogic(const TableContext &context, const MeasurementTableDef &def);

} // namespace quorimet
