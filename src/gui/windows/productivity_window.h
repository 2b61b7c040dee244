#pragma once

#include <QPointF>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QSplitter;
class QTableView;
class QTimer;
class QToolButton;

class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace quorimet {

class DatasetModel;
class ProductivityRowsLogic;
class Prompter;
class TMyStatusBarBase;
class UserSettings;

// The productivity window: the experience rows of one size unit (and
// optionally one project type and technology) in a grid, beside them a chart
// of the shown rows, above them the three filters. The chart draws the rows'
// person-months or costs over their units as points joined by the line the
// interpolation follows; for person-months a red line marks the current
// project's maximum effort. Rows are edited in the grid; a CSV file of
// experience is imported from the window. All behaviour is the logic's.
class TfrmProductivityDG : public QWidget
{
    Q_OBJECT

public:
    static inline const QString ComponentName = QStringLiteral("frmProductivityDG");
    static inline const QString InitialTitle = QStringLiteral("Total Costs/Nr Units");
    static inline const QString FilterTitle = QStringLiteral("Total_Costs / Nr Units");
    static inline const QString CsvActionCaption = QStringLiteral("Import productivity data from CSV file");
    // How long the filter waits for the next letter typed into a filter box.
    static constexpr int FilterDelayMs = 300;
    // The user setting that keeps the grid's width beside the chart.
    static inline const QString PanelWidthKey = QStringLiteral("frmProductivityDG.Panel1.Width");

    TfrmProductivityDG(ProductivityRowsLogic &logic, TMyStatusBarBase &statusBar, Prompter &prompter,
                       UserSettings *settings = nullptr, QWidget *parent = nullptr);
    ~TfrmProductivityDG() override;

    ProductivityRowsLogic &logic() { return m_logic; }
    QTableView *grid() const { return m_grid; }
    DatasetModel *model() const { return m_model; }
    QComboBox *sizeUnitCombo() const { return m_sizeUnit; }
    QComboBox *typeCombo() const { return m_type; }
    QComboBox *technologyCombo() const { return m_technology; }
    QChartView *chartView() const { return m_chartView; }
    QChart *chart() const;
    // The points of the rows, the line through them and the maximum-effort line.
    QScatterSeries *pointSeries() const { return m_points; }
    QLineSeries *lineSeries() const { return m_line; }
    QLineSeries *limitSeries() const { return m_limit; }
    // The field the chart draws over the units (Total_Costs at first).
    QString chartField() const { return m_yField; }
    bool chartShown() const;
    QToolButton *navigatorButton(const QString &name) const;
    QMenu *popupMenu() const { return m_popup; }
    QAction *csvImportAction() const { return m_csvImport; }

    // The main window's actions that stand in the pop-up menu.
    void setMenuActions(QAction *loadProductivity, QAction *exportProductivity);
    // The main window's "Experience accuracy", at the end of the pop-up menu
    // (a button would widen the window's button row beyond its saved width).
    void setAccuracyAction(QAction *accuracy);
    // Run with the one file dropped on the window; its owner imports it (a
    // step with a stopping error, run through its gesture). A function so
    // that the import runs inside the drop's gesture, which catches its
    // stopping error, and the window does not know the importer above it.
    std::function<void(const QString &file)> onFileDropped;

    // Applies the filter boxes' choice now (also run once the user pauses).
    void filterChosen();
    // Reads the filters, the rows and the chart again from the logic.
    void showState();
    // Chooses the chart's field as a click on a column title does.
    void chooseChartColumn(int column);
    // "Import productivity data from CSV file": asks for the file, imports it.
    void importCsv();
    void importCsvFile(const QString &file);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilterBar();
    QWidget *buildNavigator();
    void buildChart();
    void createPopupMenu();
    void fillFilters();
    void showFilters();
    void redrawChart();
    void updateChartVisibility();
    void updateNavigator();
    bool gesture(const std::function<void()> &work);

    ProductivityRowsLogic &m_logic;
    TMyStatusBarBase &m_statusBar;
    Prompter &m_prompter;
    UserSettings *m_settings;
    QComboBox *m_sizeUnit = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_technology = nullptr;
    QSplitter *m_splitter = nullptr;
    QTableView *m_grid = nullptr;
    DatasetModel *m_model = nullptr;
    QChartView *m_chartView = nullptr;
    QScatterSeries *m_points = nullptr;
    QLineSeries *m_line = nullptr;
    QLineSeries *m_limit = nullptr;
    QValueAxis *m_axisX = nullptr;
    QValueAxis *m_axisY = nullptr;
    // Set once the chart has been drawn from the rows (series, ranges, titles).
    bool m_chartDrawn = false;
    QString m_yField;
    QList<QToolButton *> m_buttons;
    QMenu *m_popup = nullptr;
    QAction *m_csvImport = nullptr;
    QPointer<QAction> m_loadAction;
    QPointer<QAction> m_exportAction;
    QTimer *m_filterTimer = nullptr;
    bool m_filling = false;
    // The database whose codes the filter combos hold.
    QString m_filledFrom;
};

} // namespace quorimet
