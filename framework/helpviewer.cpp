/*
 * Shows the help pages held in the application's resources in a text browser, with a topic list, a
 * search field and history buttons around it. A page is known by the number in its file name, and
 * 0 stands for the index. List clicks, links, back and forward all end in the browser's
 * sourceChanged signal, where m_topic, the highlighted row and the window title are brought into
 * step, so the code that opens a page does not set them itself. Searching keeps no index of words:
 * it reads and strips the pages again on each edit, then rebuilds the list from the matches.
 */
#include "framework/helpviewer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The browser needs a qrc: URL, while QFile and QDir take the same resource as ":/help/...". The
// two spellings must name the same folder.
const QString IndexUrl = QStringLiteral("qrc:/help/index.html");

// Reads the page afresh on each call. A page that cannot be opened gives a null text, which
// topicTitle() turns into an empty title and search() never matches.
QString pageSource(int topic)
{
    QFile file(QStringLiteral(":/help/%1.html").arg(topic));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Lower case without accents, so that a search typed without them still finds the page.
QString folded(const QString &text)
{
    // Form D splits "ú" into "u" and a combining accent, which the loop below drops, so "Menú"
    // becomes "menu". By the same step "ñ" becomes "n". Text and page must both pass through here
    // before they are compared.
    const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain;
}

// Going through a document drops the tags and resolves the entities, so a search matches only what
// the reader sees. A word found only in the page's <title> does not count.
QString plainText(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// "12.html" gives 12. A name that is not a number gives 0, the same value as the index.
int topicOf(const QUrl &url)
{
    bool ok = false;
    const int topic = url.fileName().section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok ? topic : 0;
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(QStringLiteral("Ayuda de ZEL"));
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_back = m_toolBar->addAction(QStringLiteral("◀ &Atrás"));
    m_back->setObjectName(QStringLiteral("atras"));
    m_back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_back->setToolTip(QStringLiteral("Página anterior (Alt+Izquierda)"));
    m_forward = m_toolBar->addAction(QStringLiteral("Adela&nte ▶"));
    m_forward->setObjectName(QStringLiteral("adelante"));
    m_forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    m_forward->setToolTip(QStringLiteral("Página siguiente (Alt+Derecha)"));
    m_index = m_toolBar->addAction(QStringLiteral("Í&ndice"));
    m_index->setObjectName(QStringLiteral("indice"));
    m_index->setToolTip(QStringLiteral("Índice de la ayuda"));
    m_toolBar->addSeparator();
    auto *searchLabel = new QLabel(QStringLiteral("&Buscar:"), m_toolBar);
    searchLabel->setContentsMargins(0, 0, 4, 0);
    m_toolBar->addWidget(searchLabel);
    m_search = new QLineEdit(m_toolBar);
    m_search->setObjectName(QStringLiteral("buscar"));
    m_search->setPlaceholderText(QStringLiteral("palabras a buscar en la ayuda"));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(QStringLiteral("Buscar en la ayuda"));
    searchLabel->setBuddy(m_search);
    m_search->setToolTip(QStringLiteral("Buscar en la ayuda (%1)").arg(QKeySequence(QKeySequence::Find).toString(QKeySequence::NativeText)));
    // The shortcut has no button or menu entry, so its action is added to the dialog itself;
    // without addAction() the key would do nothing.
    auto *find = new QAction(this);
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        // Selects the old words so that typing replaces them.
        m_search->selectAll();
    });
    m_toolBar->addWidget(m_search);
    m_searchNote = new QLabel(m_toolBar);
    m_searchNote->setObjectName(QStringLiteral("notaBusqueda"));
    m_toolBar->addWidget(m_searchNote);
    layout->addWidget(m_toolBar);

    auto *splitter = new QSplitter(this);
    m_topics = new QListWidget(splitter);
    m_topics->setObjectName(QStringLiteral("temas"));
    m_topics->setAccessibleName(QStringLiteral("Temas de la ayuda"));
    m_topics->setMinimumWidth(160);
    m_browser = new QTextBrowser(splitter);
    m_browser->setObjectName(QStringLiteral("pagina"));
    m_browser->setAccessibleName(QStringLiteral("Página de ayuda"));
    // The browser follows links between pages by itself, which puts them in its history; links to
    // outside addresses go to the desktop's own program.
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(true);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    splitter->addWidget(m_topics);
    splitter->addWidget(m_browser);
    // Extra width goes to the page, and the list keeps its size when the window grows.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 600});
    layout->addWidget(splitter, 1);

    connect(m_back, &QAction::triggered, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QAction::triggered, m_browser, &QTextBrowser::forward);
    connect(m_index, &QAction::triggered, this, [this] { m_browser->setSource(QUrl(IndexUrl)); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::sourceChanged);
    const auto openItem = [this](QListWidgetItem *item) {
        // The user role holds the topic number, and 0 marks the index row, which has no numbered
        // page.
        const int topic = item->data(Qt::UserRole).toInt();
        const QUrl url(topic > 0 ? topicUrl(topic) : IndexUrl);
        // some styles activate on the click too: the page goes into the history once
        if (url != m_browser->source())
            m_browser->setSource(url);
    };
    // Activation covers the Enter key and the click covers the mouse, on platforms where one click
    // does not activate an item.
    connect(m_topics, &QListWidget::itemActivated, this, openItem);
    connect(m_topics, &QListWidget::itemClicked, this, openItem);
    // textEdited comes only from the user's typing. With textChanged, the setText() inside
    // search() would start a second search.
    connect(m_search, &QLineEdit::textEdited, this, &HelpViewer::searchEdited);
    connect(m_search, &QLineEdit::returnPressed, this, [this] { findInPage(m_search->text()); });
    // The browser reports only changes in its history, so both buttons start disabled by hand.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);

    // Needs m_search and m_topics to exist already, because fillTopics() reads the field to decide
    // on the index row. m_topic is still -1, so no row is highlighted.
    fillTopics(topics());
    resize(840, 560);
}

QString HelpViewer::topicUrl(int topic)
{
    return QStringLiteral("qrc:/help/%1.html").arg(topic);
}

// Zero and negative numbers are refused before any file is looked for, so the index never counts
// as a topic.
bool HelpViewer::hasTopic(int topic)
{
    return topic > 0 && QFile::exists(QStringLiteral(":/help/%1.html").arg(topic));
}

QList<int> HelpViewer::topics()
{
    QList<int> list;
    const QStringList pages = QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString &page : pages) {
        bool ok = false;
        // "index.html" and other names that do not start with a number fail the conversion and are
        // left out.
        const int topic = page.section(QLatin1Char('.'), 0, 0).toInt(&ok);
        if (ok && topic > 0)
            list << topic;
    }
    // The folder lists names as text, where "10.html" comes before "2.html"; sorting the numbers
    // puts 2 first.
    std::sort(list.begin(), list.end());
    return list;
}

QString HelpViewer::topicTitle(int topic)
{
    // The lazy match stops at the first closing tag, and the dot also matches line breaks, so a
    // title split over two lines is still found.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    return title.match(pageSource(topic)).captured(1).trimmed();
}

// Rebuilds the whole list from the given topics. The index row appears only while the search field
// is blank, since it is not a search result. A page without a title is listed by its number.
void HelpViewer::fillTopics(const QList<int> &shown)
{
    m_topics->clear();
    if (QFile::exists(QStringLiteral(":/help/index.html")) && m_search->text().trimmed().isEmpty()) {
        auto *index = new QListWidgetItem(QStringLiteral("Índice"), m_topics);
        index->setData(Qt::UserRole, 0);
    }
    for (int topic : shown) {
        const QString title = topicTitle(topic);
        auto *item = new QListWidgetItem(title.isEmpty() ? QString::number(topic) : title, m_topics);
        item->setData(Qt::UserRole, topic);
    }
    // Highlights the page being shown again after the rebuild. When a search has filtered that
    // page out, no row matches.
    for (int row = 0; row < m_topics->count(); ++row)
        if (m_topics->item(row)->data(Qt::UserRole).toInt() == m_topic)
            m_topics->setCurrentRow(row);
}

void HelpViewer::sourceChanged(const QUrl &url)
{
    m_topic = url.fileName() == QLatin1String("index.html") ? 0 : topicOf(url);
    // Moving the highlight from code neither clicks nor activates the row, so this does not open
    // the page a second time.
    for (int row = 0; row < m_topics->count(); ++row)
        if (m_topics->item(row)->data(Qt::UserRole).toInt() == m_topic)
            m_topics->setCurrentRow(row);
    const QString title = pageTitle();
    // A page titled like the window itself would give "Ayuda de ZEL - Ayuda de ZEL", so that case
    // keeps the plain name.
    setWindowTitle(title.isEmpty() || title == QLatin1String("Ayuda de ZEL")
                       ? QStringLiteral("Ayuda de ZEL")
                       : QStringLiteral("Ayuda de ZEL - %1").arg(title));
}

void HelpViewer::bringForward()
{
    show();
    raise();
    activateWindow();
    // With the focus on the page, the arrow and page keys scroll it at once.
    m_browser->setFocus(Qt::OtherFocusReason);
}

void HelpViewer::showTopic(int topic)
{
    if (!hasTopic(topic)) {
        showIndex();
        return;
    }
    m_browser->setSource(QUrl(topicUrl(topic)));
    bringForward();
}

void HelpViewer::showIndex()
{
    if (QFile::exists(QStringLiteral(":/help/index.html"))) {
        m_browser->setSource(QUrl(IndexUrl));
    } else {
        // No page is loaded here, so sourceChanged() cannot set m_topic; the next line does it.
        m_browser->setHtml(QStringLiteral("<h1>Ayuda de ZEL</h1><p>No hay páginas de ayuda instaladas.</p>"));
        m_topic = 0;
    }
    bringForward();
}

QString HelpViewer::pageTitle() const
{
    return m_browser->documentTitle();
}

QString HelpViewer::pageText() const
{
    return m_browser->toPlainText();
}

// Every word has to occur in the page, in any order and also inside longer words: "imp" matches
// "imprimir". Without words, the full list comes back and the note is cleared.
QList<int> HelpViewer::search(const QString &text)
{
    // The text may come from a caller instead of the field, and fillTopics() reads the field, so
    // they are made equal first. Setting an equal text again would move the cursor while the user
    // types.
    if (m_search->text() != text)
        m_search->setText(text);
    const QStringList words = folded(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QList<int> found;
    if (words.isEmpty()) {
        m_searchNote->clear();
        fillTopics(topics());
        return topics();
    }
    for (int topic : topics()) {
        const QString page = folded(plainText(pageSource(topic)));
        if (std::all_of(words.cbegin(), words.cend(), [&page](const QString &w) { return page.contains(w); }))
            found << topic;
    }
    fillTopics(found);
    m_searchNote->setText(found.isEmpty() ? QStringLiteral(" Ninguna página lo contiene.")
                                          : QStringLiteral(" %1 página(s).").arg(found.size()));
    return found;
}

void HelpViewer::searchEdited()
{
    search(m_search->text());
}

// Takes the text as one phrase with its accents, unlike search(), which splits it into words and
// folds them.
bool HelpViewer::findInPage(const QString &text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return false;
    if (m_browser->find(wanted))
        return true;
    // textCursor() returns a copy, so the moved cursor has to be set back. If the second try fails
    // too, the cursor stays at the top of the page.
    QTextCursor top = m_browser->textCursor();
    top.movePosition(QTextCursor::Start);
    m_browser->setTextCursor(top);
    return m_browser->find(wanted);
}
