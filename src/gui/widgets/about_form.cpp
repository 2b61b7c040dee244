/*
 * Builds the about dialog with design texts in place and lets its owner overwrite them before it
 * is shown. The version lines have to be set before the titles, because both write the title label
 * and the later one wins. The memo text may come at any point before the sizing step, which
 * measures the finished title, fits the dialog to its contents and centres it. The memo stays
 * hidden while it has no text and so takes no room in the layout.
 */
#include "about_form.h"

#include "artwork.h"

#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace quorimet {

namespace {

const QColor paleYellow(255, 255, 225);

QLabel *centredLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// Lines as a memo counts them: a final line break adds no empty line.
QStringList memoLines(const QString &text)
{
    // The two-character break comes first in the pattern, so a Windows line end counts once and
    // not as two breaks.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Two lines that each end in a break split into three parts, and the empty last one goes. The
    // size test keeps the single empty entry of an empty text, so the result has at least one
    // line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, paleYellow);
    pal.setColor(QPalette::Base, paleYellow);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    // The layout holds the dialog at its size hint, so it follows changed texts and the user can't
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);

    // Program title on a raised panel.
    m_titlePanel = new QFrame(this);
    m_titlePanel->setObjectName(QStringLiteral("pnlPgmTitle"));
    m_titlePanel->setFrameShape(QFrame::Panel);
    m_titlePanel->setFrameShadow(QFrame::Raised);
    m_titlePanel->setLineWidth(2);
    auto *titleLayout = new QHBoxLayout(m_titlePanel);
    titleLayout->setContentsMargins(0, 4, 0, 4);
    m_title = new QLabel(QStringLiteral("Quorimet"), m_titlePanel);
    m_title->setObjectName(QStringLiteral("lblPgmTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(m_title);
    layout->addWidget(m_titlePanel, 0, Qt::AlignHCenter);

    // The maker: a white framed panel with "Created by: ", the logo and the name.
    auto *maker = new QFrame(this);
    maker->setObjectName(QStringLiteral("pnlMaker"));
    maker->setFrameShape(QFrame::Box);
    // A child widget doesn't fill its own background by default; without this the dialog's yellow
    // would show through the panel.
    maker->setAutoFillBackground(true);
    QPalette white = maker->palette();
    white.setColor(QPalette::Window, Qt::white);
    maker->setPalette(white);
    auto *makerLayout = new QHBoxLayout(maker);
    makerLayout->setContentsMargins(10, 6, 10, 6);
    auto *createdBy = new QLabel(QStringLiteral("Created by: "), maker);
    createdBy->setObjectName(QStringLiteral("lblCreatedBy"));
    QFont createdFont = createdBy->font();
    createdFont.setItalic(true);
    createdFont.setBold(true);
    createdBy->setFont(createdFont);
    auto *logo = new QLabel(maker);
    logo->setObjectName(QStringLiteral("imgMakerLogo"));
    logo->setPixmap(Artwork::makerLogo(32));
    auto *makerName = new QLabel(QStringLiteral("Mireva"), maker);
    makerName->setObjectName(QStringLiteral("lblMakerName"));
    QFont nameFont = makerName->font();
    nameFont.setBold(true);
    nameFont.setPointSize(nameFont.pointSize() + 2);
    makerName->setFont(nameFont);
    makerLayout->addWidget(createdBy);
    makerLayout->addWidget(logo);
    makerLayout->addWidget(makerName);
    layout->addWidget(maker, 0, Qt::AlignHCenter);

    // Version lines; their design texts stay when the program has no version
    // information.
    m_fileDesc = centredLabel(QStringLiteral("lblFileDesc"), QStringLiteral("File description"), this);
    m_copyright = centredLabel(QStringLiteral("lblCopyright"), QStringLiteral("Copyright"), this);
    m_prodVer = centredLabel(QStringLiteral("lblProdver"), QStringLiteral("Product Version: "), this);
    m_fileVer = centredLabel(QStringLiteral("lblFileVer"), QStringLiteral("File Version: "), this);
    m_buildTime = centredLabel(QStringLiteral("lblBuildDateTime"), QStringLiteral("Built on: "), this);
    for (QLabel *l : {m_fileDesc, m_copyright, m_prodVer, m_fileVer, m_buildTime})
        layout->addWidget(l);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);

    m_memo = new QTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setLineWrapMode(QTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height set in setMemoContent counts whole lines only and the scroll bars are off, so a
    // document margin would push the last line partly out of view.
    m_memo->document()->setDocumentMargin(0);
    m_memo->viewport()->setAutoFillBackground(false);
    m_memo->setAutoFillBackground(false);
    m_memo->setVisible(false);
    layout->addWidget(m_memo);

    m_ok->setFocus();
}

void TfrmAbout::setVersionLines(const VersionStrings &strings, const QString &programFile)
{
    // With no strings at all nothing is touched: even the build line keeps its design text,
    // although the file's time may be known.
    if (strings.isEmpty())
        return;
    // An empty value leaves its label alone, so a prefix is not written again without something
    // after it.
    auto set = [](QLabel *label, const QString &prefix, const QString &value) {
        if (!value.isEmpty())
            label->setText(prefix + value);
    };
    set(m_fileDesc, QString(), strings.fileDescription);
    set(m_fileVer, QStringLiteral("File Version: "), strings.fileVersion);
    set(m_buildTime, QStringLiteral("Built on: "), buildTimeText(programFile));
    set(m_title, QString(), strings.productName);
    set(m_copyright, QString(), strings.legalCopyright);
    set(m_prodVer, QStringLiteral("Product Version: "), strings.productVersion);
}

QString TfrmAbout::buildTimeText(const QString &programFile)
{
    const QFileInfo info(programFile);
    // The empty result makes setVersionLines keep the build line's design text.
    if (programFile.isEmpty() || !info.exists())
        return QString();
    return QLocale::c().toString(info.lastModified(), QStringLiteral("yyyy MMMM dd,dddd hh:mm:ss"));
}

void TfrmAbout::setMemoContent(const QString &content)
{
    if (content.isEmpty()) {
        m_memo->clear();
        m_memo->setVisible(false);
        return;
    }
    QString text = content;
    Qt::Alignment alignment = Qt::AlignHCenter;
    // Only the first "@" is a mark: "@@home" shows "@home" on the left. A lone "@" passes the
    // empty test above and shows one blank line.
    if (text.startsWith(QLatin1Char('@'))) {
        text.remove(0, 1);
        alignment = Qt::AlignLeft;
    }
    const QStringList lines = memoLines(text);
    m_memo->setPlainText(lines.join(QLatin1Char('\n')));

    // Every line exactly 19 pixels high, so that the area shows all lines.
    QTextCursor cursor(m_memo->document());
    // The format covers the whole document and has to follow setPlainText, which replaces the
    // blocks it is applied to.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setLineHeight(MemoLineHeight, QTextBlockFormat::FixedHeight);
    format.setTopMargin(0);
    format.setBottomMargin(0);
    cursor.mergeBlockFormat(format);

    int widest = 0;
    const QFontMetrics metrics(m_memo->font());
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    m_memo->setMinimumWidth(widest + 8);
    // Three lines give 3 * 19 = 57 pixels.
    m_memo->setFixedHeight(MemoLineHeight * int(lines.size()));
    m_memo->setVisible(true);
}

void TfrmAbout::applyTitles(const QString &pgmTitle, const QString &heading)
{
    if (!heading.isEmpty())
        setWindowTitle(heading);
    if (!pgmTitle.isEmpty())
        m_title->setText(pgmTitle);
}

void TfrmAbout::arrange()
{
    const QFontMetrics metrics(m_title->font());
    // The width is fixed from the current text, so a title changed later needs another call. A
    // title 90 pixels wide gives a panel of 100.
    m_titlePanel->setFixedWidth(metrics.horizontalAdvance(m_title->text()) + 10);
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The difference of the two centres is the box's new top left corner: an area of 1920 x
        // 1040 at 0,0 and a box of 400 x 300 give 959 - 199 = 760 and 519 - 149 = 370.
        move(area.center() - rect().center());
    }
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set again on showing, so that the keyboard starts at the OK button and not in the
    // memo.
    m_ok->setFocus();
}

} // namespace quorimet
