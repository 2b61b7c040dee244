#include "table_windows.h"

#include "database/data_module.h"
#include "session/calculation_run.h"
#include "session/startup_view.h"
#include "session/workspace.h"
#include "base/configuration.h"
#include "base/progress.h"
#include "tables/measurement_tables.h"
#include "tables/productivity_csv.h"
#include "xml/measurement_import.h"

namespace quorimet {

namespace {

QString bareTableName(QString name)
{
    if (name.endsWith(QLatin1String(".db"), Qt::CaseInsensitive))
        name.chop(3);
    return name;
}

} // namespace

TableWindows::TableWindows(Workspace &workspace, StartupView &view, Progress *progress)
    : m_workspace(workspace)
    , m_view(view)
    , m_calculation{workspace.dataModule().db(), workspace.statusBar(), workspace.prompter(), workspace.stateList(),
                    workspace.settings(), {}, {}, {}, {}}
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

    ProductProjectCallbacks callbacks;
    callbacks.newProjectMode = [this] { return m_workspace.newProjectMode(); };
    callbacks.leaveNewProjectMode = [this] { m_workspace.SetNewProjectMode(false); };
    callbacks.refillProjectSelector = [this](const QList<ProjectEntry> &, int project) {
        m_workspace.fillProjectSelector(m_view, project);
    };
    callbacks.selectorText = [this] {
        const int entry = m_workspace.selectedProjectEntry();
        const QList<ProjectEntry> &entries = m_workspace.projectEntries();
        return entry >= 0 && entry < entries.size() ? entries.at(entry).name : QString();
    };
    callbacks.selectorCount = [this] { return int(m_workspace.projectEntries().size()); };
    callbacks.switchToProject = [this](int project) {
        const QList<ProjectEntry> &entries = m_workspace.projectEntries();
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).index == project) {
                m_workspace.ChangeProject(m_view, i);
                return;
            }
        }
    };
    callbacks.restorePreviousProject = [this] { m_workspace.restorePreviousProject(); };
    callbacks.previousProjectRestored = [this] { m_workspace.previousProjectRestored(m_view); };
    callbacks.repostProductivityRows = [this] { m_productivity->RepostProductivityRows(isShown(*m_productivity)); };
    callbacks.refreshOtherWindows = [this] { refreshTableWindows(); };
    m_productProject = std::make_unique<ProductProjectLogic>(context, callbacks);
    m_productivity = std::make_unique<ProductivityRowsLogic>(context, [this] { return m_productProject->projectProfile(); });

    m_calculation.projectRecordEditing = [this] { return m_productProject->dataset().isEditing(); };
    m_calculation.postProjectRecord = [this] { postProjectRecord(); };
    m_calculation.projectRecordChanged = [this] {
        Dataset &record = m_productProject->dataset();
        if (record.isOpen() && !record.isEditing())
            record.refresh();
    };
    m_calculation.giveDefaultInfluenceRows = [this](const QString &subType) {
        giveDefaultInfluenceRows(m_workspace.dataModule().db(), m_workspace.currentProjectIndex(), subType);
        for (InfluenceTableLogic *logic : {m_influenceA.get(), m_influenceB.get()})
            if (isShown(*logic) && logic->subType() == subType)
                logic->RefreshForProject();
    };
    m_progress = progress;
    wireWorkspace();

    m_importList = std::make_unique<ImportFileList>(m_workspace.importList(), context, &m_workspace.settings());
    m_importList->projectProduct = [this] {
        Dataset &record = m_productProject->dataset();
        if (record.isOpen() && !record.isEmpty())
            return record.value(QStringLiteral("Product_Name_Short")).toString();
        return readProjectProduct();
    };
    m_importList->importMeasurement = [this](const QString &file) { return importMeasurementFile(file); };
    m_importList->importCsv = [this](const QString &file) {
        ImportResult result;
        if (!isShown(*m_productivity))
            show(*m_productivity);
        result.ok = importProductivityCsvFile(*m_productivity, file, &result.message);
        return result;
    };
    m_importList->refreshProductProjectTable = [this] {
        Dataset &record = m_productProject->dataset();
        if (record.isOpen())
            record.refresh();
    };
    m_importList->refreshTableWindows = [this] { refreshTableWindows(); };
    m_importList->reopenProductProject = [this] { show(*m_productProject); };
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

ImportResult TableWindows::importMeasurementFile(const QString &file, QString *logFile)
{
    ImportResult result;
    ImportDictionary &dict = dictionary();
    if (!dict.isLoaded()) {
        result.message = dict.errorMessage();
        return result;
    }
    NullProgress none;
    MeasurementImport import(dict, m_workspace.dataModule().db(), m_workspace.statusBar(), m_progress ? *m_progress : none);
    // A product named by the file goes into the record the window edits.
    if (!m_productProject->dataset().isOpen())
        show(*m_productProject);
    import.setProject(m_workspace.currentProjectIndex(), &m_productProject->dataset());
    const Configuration &config = m_workspace.configuration();
    import.setLogging(config.logDir, config.xmlDebugLog);
    result.ok = import.ImportMeasurementFile(file, result.message);
    if (logFile)
        *logFile = import.logWritten() ? import.logFileName() : QString();
    return result;
}

TableWindows::~TableWindows()
{
    // The workspace outlives this object; its hooks must not reach it afterwards.
    m_workspace.onShowProductProjectWindow = {};
    m_workspace.onRestoreSwitches = {};
    m_workspace.onRefreshTableWindows = {};
    m_workspace.onRefreshProductProject = {};
    m_workspace.onRefreshProductProjectTable = {};
    m_workspace.onHideAllTables = {};
    m_workspace.onShowInfluenceWindowsFor = {};
    m_workspace.onProductivityFilter = {};
    m_workspace.onProductivitySizeUnit = {};
    m_workspace.onRefreshSystemQuantities = {};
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

void TableWindows::wireWorkspace()
{
    Workspace &ws = m_workspace;
    ws.onShowProductProjectWindow = [this] { show(*m_productProject); };
    ws.onRestoreSwitches = [this] { RestoreSwitches(m_engine, m_workspace.stateList(), m_workspace.statusBar()); };
    ws.onRefreshTableWindows = [this] { refreshTableWindows(); };
    ws.onRefreshProductProject = [this] { show(*m_productProject); };
    ws.onRefreshProductProjectTable = [this] {
        Dataset &record = m_productProject->dataset();
        if (record.isOpen())
            record.refresh(); // posts a pending edit first
    };
    ws.onHideAllTables = [this] {
        for (auto it = m_shown.begin(); it != m_shown.end(); ++it)
            if (it.key() != m_productProject.get())
                it.value() = false;
    };
    ws.onShowInfluenceWindowsFor = [this](const QString &method) {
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
    };
    ws.onProductivityFilter = [this](const QString &unit, const QString &type, const QString &technology) {
        if (!isShown(*m_productivity))
            return;
        ProductivityFilter filter;
        filter.sizeUnit = unit;
        filter.projectType = type.isEmpty() ? ProductivityFilter::All : type;
        filter.projectTechnology = technology.isEmpty() ? ProductivityFilter::All : technology;
        m_productivity->setFilter(filter);
        m_productivity->FilterChanged();
    };
    ws.onProductivitySizeUnit = [this](const QString &unit) {
        if (isShown(*m_productivity))
            m_productivity->MethodChanged(unit);
    };
    ws.onRefreshSystemQuantities = [this](int project, const QString &) {
        m_engine.RefreshSystemQuantities(m_workspace.dataModule().db(), project);
    };
}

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
    if (const FactorTableDef *def = findFactorTable(wanted)) {
        if (def == &qualityTableDef())
            return m_quality.get();
        if (def == &riskTableDef())
            return m_risks.get();
        if (def == &resourceTableDef())
            return m_resources.get();
        if (def == &influenceTableDefB())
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
    m_shown[&logic] = true;
    logic.RefreshForProject();
}

void TableWindows::close(SimpleGridLogic &logic)
{
    m_shown[&logic] = false;
}

bool TableWindows::isShown(const SimpleGridLogic &logic) const
{
    return m_shown.value(&logic, false);
}

void TableWindows::refreshTableWindows()
{
    const auto refresh = [this](SimpleGridLogic &logic) {
        if (isShown(logic))
            logic.RefreshForProject();
    };
    for (auto &logic : m_measurements)
        refresh(*logic);
    refresh(*m_quality);
    refresh(*m_resources);
    refresh(*m_risks);
    refresh(*m_influenceA);
    refresh(*m_influenceB);
    refresh(*m_productivity);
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
