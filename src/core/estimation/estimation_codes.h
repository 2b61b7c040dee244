#pragma once

#include <QString>
#include <QStringList>

namespace quorimet {

// The four-character codes the engine acts on.
namespace Method {
inline const QString Cocomo = QStringLiteral("COMO");
inline const QString Cocomo2 = QStringLiteral("COM2");
inline const QString FunctionPoints = QStringLiteral("FCPT");
inline const QString DataPoints = QStringLiteral("DAPT");
inline const QString ObjectPoints = QStringLiteral("OBPT");
inline const QString UseCasePoints = QStringLiteral("UCPT");
inline const QString TestPoints = QStringLiteral("TEST");
inline const QString ErrorSize = QStringLiteral("ERRO");

// The methods whose effort comes from the experience table.
inline const QStringList &interpolated()
{
    static const QStringList list{FunctionPoints, DataPoints, ObjectPoints, UseCasePoints, TestPoints, ErrorSize};
    return list;
}
} // namespace Method

namespace SizeUnit {
inline const QString Kloc = QStringLiteral("KLOC");
inline const QString Kdsi = QStringLiteral("KDSI");

// The units a COCOMO-II run can be sized in.
inline const QStringList &cocomo2Units()
{
    static const QStringList list{Kdsi, Method::FunctionPoints, Method::DataPoints, Method::ObjectPoints,
                                  Method::UseCasePoints, Method::TestPoints};
    return list;
}
} // namespace SizeUnit

// Influence sub-types of the use-case-point method.
namespace InfluenceSubType {
inline const QString UseCaseProject = QStringLiteral("UPRJ");
inline const QString UseCaseTechnical = QStringLiteral("UPRD");
} // namespace InfluenceSubType

// Keys of the project's state list written by the engine.
namespace StateKey {
inline const QString AlreadyCalculated = QStringLiteral("AlreadyCalculated");
inline const QString UseInfluenceFactor = QStringLiteral("UseInfluenceFactor");
inline const QString UseResourceFactor = QStringLiteral("UseResourceFactor");
inline const QString UseRiskFactor = QStringLiteral("UseRiskFactor");
} // namespace StateKey

} // namespace quorimet
