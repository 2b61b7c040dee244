#include "table_windows.h"

#include "base/table_name.h"
#include "database/data_module.h"
#include "database/database.h"
#include "database/projects.h"
#include "session/calculation_run.h"
#include "session/startup_view.h"
#include "session/workspace.h"
#include "base/configuration.h"
#include "base/progress.h"
#include "base/run_action.h"
#include "tables/field_rules.h"
#include "tables/measurement_tables.h"
#include "tables/productivity_csv.h"
#include "xml/measurement_import.h"
#include "xml/project_interchange.h"

#include <QScopedValueRollback>

namespace quorimet {

TableWindows::TableWindows(Workspace &workspace, StartupView &view, Progress *progress)
    : m_workspace(workspace)
    , m_view(view)
    , m_calculation{workspace.dataModule().db(), workspace.statusBar(), workspace.prompter(), workspace.stateList(),
                    workspace.settings(), {}, {}, {}, {}, {}, {}}
{
    const TableContext context = tableContext();
    for (const MeasurementTableDef &def : measurementTables())
        m_measurements.push_back(createMeasurementLogic(context, def));
    m_quality = std::make_unique<QualityTableLogic>(context);
    m_risks = std::make_unique<RiskTableLogic>(context);
    m_resources = std::make_unique<ResourceTableLogic>(context);
    const auto influenceMethod = [this] {
        return m_influenceMethod.isEmpty() ? m_workspace.selectedMethod() : m_influenceMethod;
    };
    m_influenceA = std::make_unique<InfluenceTableLogic>(context, InfluenceWindow::A, influenceMethod);
    m_influenceB = std::make_unique<InfluenceTableLogic>(context, InfluenceWindow::B, influenceMethod);

    // The record reaches the session through this object.
    ProjectSession *session = this;
    m_productProject = std::make_unique<ProductProjectLogic>(context, session);
    m_productivity = std::make_unique<ProductivityRowsLogic>(context, [this] { return m_productProject->projectProfile(); });

    m_calculation.projectRecordEditing = [this] { return m_productProject->dataset().isEditing(); };
    m_calculation.postProjectRecord = [this] { postProjectRecord(); };
    // The rows these steps write are announced: a shown window whose rows
    // were all deleted shows the rows given now, the productivity window the
    // prices (followTableWrites). Each step is one unit, announced once, so
    // that a window reads the rows once rather than after every statement.
    m_calculation.giveDefaultInfluenceRows = [this](const QString &subType) {
        Database::Transaction unit(m_workspace.dataModule().db());
        giveDefaultInfluenceRows(m_workspace.dataModule().db(), m_workspace.currentProjectIndex(), subType);
        unit.commit();
    };
    m_calculation.giveDefaultFactorRows = [this](int project, const QString &method) {
        Database::Transaction unit(m_workspace.dataModule().db());
        giveDefaultFactorRows(m_workspace.dataModule().db(), project, method);
        unit.commit();
    };
    m_calculation.priceExperienceRows = [this](int project) {
        ProductivityRowsLogic::RepostProfileRows(tableContext(),
                                                 readProjectProfile(m_workspace.dataModule().db(), project));
    };
    m_calculation.rowOutsideRules = [this](int project) {
        return measurementRowOutsideRules(m_workspace.dataModule().db(), project);
    };
    m_progress = progress;
    m_workspace.setWindows(this);
    m_workspace.setProjectRecord(&m_productProject->dataset());

    m_importList = std::make_unique<ImportFileList>(m_workspace.importList(), context, &m_workspace.settings());
    m_importList->projectProduct = [this] {
        Dataset &record = m_productProject->dataset();
        if (record.isOpen() && !record.isEmpty())
            return record.value(QStringLiteral("Product_Name_Short")).toString();
        return readProjectProduct();
    };
    m_importList->importMeasurement = [this](const QString &file) { return importMeasurementFile(file); };
    m_importList->importCsv = [this](const QString &file) {
        if (!isShown(*m_productivity))
            show(*m_productivity);
        return importProductivityCsvFile(*m_productivity, file);
    };
    // A record an import left in editing (the product a file named) is
    // posted, then the record shows the current project again.
    QObject::connect(m_importList.get(), &ImportFileList::importsDone, m_importList.get(), [this] {
        m_workspace.postPendingEdit();
        show(*m_productProject);
    });
    // Whoever shows the list hears of a project's list as soon as it is in.
    QObject::connect(&m_workspace, &Workspace::importListReplaced, m_importList.get(), &ImportFileList::listLoaded);
    followWorkspace();
    followTableWrites();
}

QString TableWindows::readProjectProduct()
{
    return m_workspace.dataModule()
        .db()
        .scalar(QStringLiteral("select Product_Name_Short from ProductProjects where Project_Index = :p"),
                {{QStringLiteral("p"), m_workspace.currentProjectIndex()}})
        .toString();
}

ImportDictionary &TableWindows::dictionary()
{
    if (!m_dictionaryRead) {
        m_dictionaryRead = true;
        const Configuration &config = m_workspace.configuration();
        m_dictionary.load(ImportDictionary::location(m_workspace.locations()), config.logDir, config.xmlDebugLog);
    }
    return m_dictionary;
}

ValueResult<QString> TableWindows::importMeasurementFile(const QString &file)
{
    ImportDictionary &dict = dictionary();
    if (!dict.isLoaded())
        return ValueResult<QString>::failure(dict.errorMessage());
    NullProgress none;
    MeasurementImport import(dict, m_workspace.dataModule().db(), m_workspace.statusBar(), m_progress ? *m_progress : none);
    // A product named by the file goes into the record the window edits.
    if (!m_productProject->dataset().isOpen())
        show(*m_productProject);
    import.setProject(m_workspace.currentProjectIndex(), &m_productProject->dataset());
    const Configuration &config = m_workspace.configuration();
    import.setLogging(config.logDir, config.xmlDebugLog);
    const Result result = import.ImportMeasurementFile(file);
    return ValueResult<QString>::of(result, import.logWritten() ? import.logFileName() : QString());
}

ValueResult<int> TableWindows::importProjectFile(ImportFileContext &context, const QString &file)
{
    // The import, the lists that move to the imported project and the post of
    // its record are one unit: a process that dies on the way, or a step that
    // fails after the import (a record its post refuses), leaves the database
    // as it was, with a replaced project whole, and the project that was
    // current before stays current.
    const int previous = m_workspace.currentProjectIndex();
    int imported = -1;
    try {
        Database::Transaction transaction(m_workspace.dataModule().db());
        ProjectImportHooks hooks;
        hooks.afterImport = [&imported](int index) { imported = index; };
        ImportProjectFile(context, file, hooks);
        if (imported < 0)
            return ValueResult<int>::failure({}); // its checks told the user why
        m_workspace.makeImportedProjectCurrent(m_view, imported);
        m_productProject->RecalculateStoredRecord();
        transaction.commit();
    } catch (...) {
        if (imported >= 0)
            m_workspace.importUndone(m_view, previous);
        throw;
    }
    return ValueResult<int>::success(imported);
}

TableWindows::~TableWindows()
{
    // The workspace outlives this object; its steps must not reach it afterwards.
    m_workspace.setWindows(nullptr);
    m_workspace.setProjectRecord(nullptr);
    QObject::disconnect(&m_workspace, nullptr, m_importList.get(), nullptr);
}

void TableWindows::followTableWrites()
{
    // The record and the logics of the shown windows read again what the
    // database announces as written to their tables; a window that is not
    // shown reads its table when it is shown.
    // What the windows write while they read again (their recalculated
    // factors, each of its own rows) is part of that reading, not a change
    // for the others to follow: two windows of one table would otherwise
    // read each other's recalculation back and forth.
    QObject::connect(&m_workspace.dataModule().db().notifier(), &ChangeNotifier::committed, m_importList.get(),
                     [this](const TableChanges &changes) {
                         if (m_following)
                             return;
                         QScopedValueRollback following(m_following, true);
                         m_productProject->TableChanged(changes);
                         for (SimpleGridLogic *logic : shownTables())
                             logic->TableChanged(changes);
                     });
}

QList<SimpleGridLogic *> TableWindows::shownTables()
{
    QList<SimpleGridLogic *> logics;
    for (auto &logic : m_measurements)
        logics << logic.get();
    logics << m_quality.get() << m_resources.get() << m_risks.get() << m_influenceA.get() << m_influenceB.get()
           << m_productivity.get();
    logics.removeIf([this](const SimpleGridLogic *logic) { return !isShown(*logic); });
    return logics;
}

void TableWindows::followWorkspace()
{
    // The connections end with the import list, which lives as long as this object.
    QObject *lifetime = m_importList.get();
    QObject::connect(&m_workspace, &Workspace::sessionStarted, lifetime,
                     [this] { RestoreSwitches(m_engine, m_workspace.stateList(), m_workspace.statusBar()); });
    QObject::connect(&m_workspace, &Workspace::startupDisplayed, lifetime, [this](int project, const QString &method) {
        if (Workspace::usesExperience(method) && isShown(*m_productivity)) {
            const QVariantMap record = Projects(m_workspace.dataModule().db()).record(project);
            productivityFilter(method, record.value(QStringLiteral("Project_Type")).toString(),
                               record.value(QStringLiteral("Project_Technology")).toString());
        }
        m_engine.RefreshSystemQuantities(m_workspace.dataModule().db(), project);
    });
    QObject::connect(&m_workspace, &Workspace::currentProjectChanged, lifetime, [this] {
        refreshTableWindows();
        show(*m_productProject);
    });
    QObject::connect(&m_workspace, &Workspace::methodChanged, lifetime,
                     [this](const QString &method) { methodChosen(method); });
    QObject::connect(&m_workspace, &Workspace::projectPanelLeft, lifetime,
                     [this](int project) { m_engine.RefreshSystemQuantities(m_workspace.dataModule().db(), project); });
}

TableContext TableWindows::tableContext()
{
    TableContext context;
    context.db = &m_workspace.dataModule().db();
    context.statusBar = &m_workspace.statusBar();
    context.prompter = &m_workspace.prompter();
    context.currentProject = [this] { return m_workspace.currentProjectIndex(); };
    return context;
}

// --- the window side -------------------------------------------------------------

void TableWindows::showProductProjectWindow()
{
    show(*m_productProject);
}

void TableWindows::hideAllTables()
{
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
        if (it.key() != m_productProject.get())
            it.value() = false;
}

void TableWindows::showInfluenceWindowsFor(const QString &method)
{
    m_influenceMethod.clear();
    const InfluenceWindows windows = influenceWindowsForMethod(method);
    if (windows.a)
        show(*m_influenceA);
    else
        close(*m_influenceA);
    if (windows.b)
        show(*m_influenceB);
    else
        close(*m_influenceB);
}

void TableWindows::productivityFilter(const QString &unit, const QString &type, const QString &technology)
{
    ProductivityFilter filter;
    filter.sizeUnit = unit;
    filter.projectType = type.isEmpty() ? ProductivityFilter::All : type;
    filter.projectTechnology = technology.isEmpty() ? ProductivityFilter::All : technology;
    m_productivity->setFilter(filter);
    m_productivity->FilterChanged();
}

void TableWindows::methodChosen(const QString &method)
{
    if (Workspace::usesExperience(method) && isShown(*m_productivity))
        m_productivity->MethodChanged(method);
    refreshTableWindows();
}

bool TableWindows::newProjectMode()
{
    return m_workspace.newProjectMode();
}

void TableWindows::leaveNewProjectMode()
{
    m_workspace.SetNewProjectMode(false);
}

void TableWindows::refillProjectSelector(const QList<ProjectEntry> &, int project)
{
    m_workspace.announceProjectList(project);
}

std::optional<QString> TableWindows::selectorText()
{
    const int entry = m_workspace.selectedProjectEntry();
    const QList<ProjectEntry> &entries = m_workspace.projectEntries();
    return entry >= 0 && entry < entries.size() ? entries.at(entry).name : QString();
}

int TableWindows::selectorCount()
{
    return int(m_workspace.projectEntries().size());
}

void TableWindows::switchToProject(int project)
{
    const QList<ProjectEntry> &entries = m_workspace.projectEntries();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).index == project) {
            m_workspace.ChangeProject(m_view, i);
            return;
        }
    }
}

void TableWindows::restorePreviousProject()
{
    m_workspace.restorePreviousProject();
}

void TableWindows::previousProjectRestored()
{
    m_workspace.previousProjectRestored(m_view);
}

void TableWindows::repostProductivityRows()
{
    m_productivity->RepostProductivityRows(isShown(*m_productivity));
}

WindowSide &TableWindows::screen()
{
    return m_workspace.windows();
}

// --- the windows ---------------------------------------------------------------------

QStringList TableWindows::tableNames()
{
    QStringList names;
    for (const MeasurementTableDef &def : measurementTables())
        names << bareTableName(def.tableName);
    names << QStringLiteral("Qualitys") << QStringLiteral("Resources") << QStringLiteral("Risks")
          << QStringLiteral("Influences") << QStringLiteral("Productivitys") << QStringLiteral("ProductProjects");
    return names;
}

SimpleGridLogic *TableWindows::find(const QString &name)
{
    const QString wanted = bareTableName(name);
    for (std::size_t i = 0; i < m_measurements.size(); ++i) {
        const MeasurementTableDef &def = measurementTables().at(int(i));
        if (bareTableName(def.tableName).compare(wanted, Qt::CaseInsensitive) == 0
            || def.windowClass.compare(wanted, Qt::CaseInsensitive) == 0)
            return m_measurements[i].get();
    }
    const QList<QPair<QString, SimpleGridLogic *>> others = {
        {QStringLiteral("Qualitys"), m_quality.get()},
        {QStringLiteral("Risks"), m_risks.get()},
        {QStringLiteral("Resources"), m_resources.get()},
        {QStringLiteral("Influences"), m_influenceA.get()},
        {QStringLiteral("Productivitys"), m_productivity.get()},
        {QStringLiteral("ProductProjects"), m_productProject.get()},
    };
    for (const auto &[table, logic] : others)
        if (table.compare(wanted, Qt::CaseInsensitive) == 0)
            return logic;
    // The definitions are compared by window class: findFactorTable hands out
    // an entry of its own list, not the definition objects themselves.
    if (const FactorTableDef *def = findFactorTable(name)) {
        const QString &window = def->windowClass;
        if (window == qualityTableDef().windowClass)
            return m_quality.get();
        if (window == riskTableDef().windowClass)
            return m_risks.get();
        if (window == resourceTableDef().windowClass)
            return m_resources.get();
        if (window == influenceTableDefB().windowClass)
            return m_influenceB.get();
        return m_influenceA.get();
    }
    return nullptr;
}

InfluenceTableLogic &TableWindows::influence(InfluenceWindow window)
{
    return window == InfluenceWindow::A ? *m_influenceA : *m_influenceB;
}

void TableWindows::show(SimpleGridLogic &logic)
{
    m_workspace.windows().tableShown(logic);
    logic.RefreshForProject();
}

bool TableWindows::isShown(const SimpleGridLogic &logic) const
{
    return m_workspace.windows().windowShown(logic);
}

void TableWindows::tableShown(const SimpleGridLogic &logic)
{
    m_shown[&logic] = true;
}

void TableWindows::close(SimpleGridLogic &logic)
{
    m_shown[&logic] = false;
}

bool TableWindows::windowShown(const SimpleGridLogic &logic) const
{
    return m_shown.value(&logic, false);
}

bool TableWindows::leaveRecords()
{
    QList<SimpleGridLogic *> logics{m_productProject.get()};
    for (const auto &logic : m_measurements)
        logics << logic.get();
    logics << m_quality.get() << m_risks.get() << m_resources.get() << m_influenceA.get() << m_influenceB.get()
           << m_productivity.get();
    Prompter &prompter = m_workspace.prompter();
    for (SimpleGridLogic *logic : std::as_const(logics)) {
        Dataset &ds = logic->dataset();
        if (!ds.isEditing())
            continue;
        runAction(prompter, [&ds] { ds.checkBrowseMode(); });
        if (!ds.isEditing())
            continue;
        const QString why = m_workspace.statusBar().shownText();
        if (!prompter.askYesNo(DiscardQuestion.arg(logic->caption(), why), Prompter::Icon::Warning))
            return false;
        runAction(prompter, [&ds] { ds.cancel(); });
    }
    return true;
}

void TableWindows::refreshTableWindows()
{
    for (SimpleGridLogic *logic : shownTables())
        logic->RefreshForProject();
}

InfluenceTableLogic &TableWindows::showInfluenceSubType(const QString &subType)
{
    if (subType.compare(QLatin1String("UPRD"), Qt::CaseInsensitive) == 0) {
        show(*m_influenceB);
        return *m_influenceB;
    }
    // Window A shows the influences of a method; the project factors of the
    // use-case method are its UPRJ rows.
    m_influenceMethod = subType.compare(QLatin1String("UPRJ"), Qt::CaseInsensitive) == 0 ? QStringLiteral("UCPT")
                                                                                        : subType.toUpper();
    show(*m_influenceA);
    return *m_influenceA;
}

void TableWindows::postProjectRecord()
{
    Dataset &record = m_productProject->dataset();
    // The record is read again so that the forward metrics the run wrote are
    // not overwritten by the values read before it.
    if (!record.isOpen())
        m_productProject->RefreshForProject();
    else
        record.refresh();
    if (record.isEmpty())
        return;
    record.edit();
    record.post();
}

void TableWindows::calculate(const QString &method)
{
    m_engine.Calculate(m_calculation, m_workspace.currentProjectIndex(), method);
}

} // namespace quorimet
