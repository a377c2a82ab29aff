/*
 * Puts an interface of plain node numbers over a Qt tree view and its model. Calls from the owner
 * check the number and work on the model; those that expand, collapse or scroll first flush the
 * model's pending rows, so that the view knows the index it is given. Events travel the other way:
 * a handler stores the node concerned, then emits a signal without arguments, and the owner reads
 * the matching property. Slots run inside these calls and may change the tree, so the walks that
 * expand nodes check their numbers again as they go. Number 0 stands for no node, or for the root
 * where a parent is meant.
 */
#include "components/treeview.h"

#include "components/dialogs.h"
#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <vector>

treeview::treeview(Dialogs *dialogs, imagelist *gallery, QWidget *parent) : QFrame(parent), m_dialogs(dialogs)
{
    setFrameShape(QFrame::NoFrame);
    m_model = new TreeModel(this);
    tree = new TreeControl(this);
    tree->setTreeModel(m_model);
    m_model->setBoldFont(tree->font());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tree);

    // Interval 0 means no scrolling here: scrollTick ignores ticks until the owner sets a larger
    // one.
    timer1.setInterval(0);
    connect(&timer1, &QTimer::timeout, this, &treeview::scrollTick);

    // onNodeClicked later picks its signal from m_lastbutton, and dragtext takes its text from
    // m_lastclick, so both are stored at the press.
    connect(tree, &TreeControl::mousePressed, this, [this](int n, int button) {
        m_lastclick = n;
        m_lastbutton = button;
    });
    // A key counts as button 1, so a nodeClicked that follows it emits nodeclick even if the last
    // mouse press was button 2.
    connect(tree, &TreeControl::keyPressed, this, [this] { m_lastbutton = 1; });
    connect(tree, &TreeControl::nodeClicked, this, &treeview::onNodeClicked);
    connect(tree, &TreeControl::treeDoubleClicked, this, &treeview::nodedblclick);
    connect(tree, &TreeControl::expandAllRequested, this, [this](int n) {
        if (m_expandAllHandler)
            m_expandAllHandler(n);
        else
            expandAll(n);
    });
    connect(tree, &QTreeView::expanded, this, &treeview::onExpanded);
    connect(tree, &QTreeView::collapsed, this, &treeview::onCollapsed);
    connect(m_model, &TreeModel::checkToggled, this, &treeview::onCheckToggled);
    connect(tree, &TreeControl::dragOver, this, &treeview::onDragOver);
    connect(tree, &TreeControl::dropped, this, &treeview::onDropped);
    connect(tree, &TreeControl::dragFinished, this, &treeview::onDragFinished);

    // A slot on keyForwarded may delete this widget. m_keyHandler is then gone too, so the filter
    // returns true without touching any member, and the key goes no further.
    tree->setKeyFilter([this](QKeyEvent *event) {
        QPointer<treeview> alive(this);
        emit keyForwarded(event);
        if (!alive)
            return true;
        return m_keyHandler ? m_keyHandler(event) : false;
    });
    tree->setDragText([this] { return dragtext(); });

    setGallery(gallery);
}

// Deleting the view here also takes it off the child list, so the base class does not delete it a
// second time.
treeview::~treeview()
{
    // The view goes first so that it never sees the model half destroyed.
    delete tree;
    tree = nullptr;
}

void treeview::setGallery(imagelist *gallery)
{
    m_gallery = gallery;
    if (m_gallery) {
        tree->setIconSize(m_gallery->iconSize());
        // m_gallery is read when the model asks for a picture, not when the source is set, and a
        // null gallery gives an empty icon.
        m_model->setIconSource([this](const QString &key) { return m_gallery ? m_gallery->getimage(key) : QIcon(); });
    } else {
        m_model->setIconSource({});
    }
}

// Builds texts such as "zel.treeview.remove -> el nodo 7 no existe en el árbol". Without dialogs
// the text goes to the log, through "%s" so that a percent sign in it is not read as a format.
void treeview::fail(const char *method, const QString &message)
{
    const QString text = QStringLiteral("zel.treeview.") + QString::fromLatin1(method) + QStringLiteral(" -> ") +
                         message;
    if (m_dialogs)
        m_dialogs->message(text);
    else
        qWarning("%s", qPrintable(text));
}

// The gate for methods that take a node number. It rejects and reports 0 as well, so callers that
// accept the root or no node must test for 0 first.
bool treeview::valid(const char *method, int n)
{
    if (m_model->isNode(n))
        return true;
    fail(method, QStringLiteral("el nodo %1 no existe en el árbol").arg(n));
    return false;
}

int treeview::currentNode() const
{
    return m_model->nodeOf(tree->currentIndex());
}

// Asks the model about each stored number instead of comparing it with the removed one, so a
// number whose node went along with its parent is dropped too. Numbers are not reused before
// clear, so a dead one cannot pass for another node.
void treeview::forgetRemoved()
{
    if (!m_model->isNode(m_selected))
        m_selected = 0;
    if (!m_model->isNode(m_lastclick))
        m_lastclick = 0;
    if (!m_model->isNode(m_expanded))
        m_expanded = 0;
    if (!m_model->isNode(m_dropnode))
        m_dropnode = 0;
}

// ---- methods

void treeview::clear()
{
    m_model->clear();
    m_selected = 0;
    m_replications = 0;
    // Numbering starts again at 1: numbers kept from before would name the wrong nodes.
    m_lastclick = 0;
    m_expanded = 0;
    m_dropnode = 0;
}

// Returns a key the gallery can show, or "none". For a key like "a.b" existence is asked twice,
// because getimage may create the combined picture in between. Without a gallery the key passes
// unchanged.
QString treeview::resolveIcon(const QString &icono)
{
    if (!m_gallery || m_gallery->existsimage(icono))
        return icono;
    if (icono.contains(QLatin1Char('.'))) {
        m_gallery->getimage(icono); // builds background.foreground when both are loaded
        if (m_gallery->existsimage(icono))
            return icono;
    }
    return QStringLiteral("none");
}

// The second argument is ignored. A failed add returns 0, which must not be passed on as a parent:
// 0 is the root, and the next node would land at the top level.
int treeview::add(int padre, const QString &, const QString &texto, const QString &icono, const QString &extra,
                  bool bold)
{
    if (padre != 0 && !valid("add", padre))
        return 0;
    return m_model->add(padre, texto, resolveIcon(icono), extra, bold);
}

// Loaded rows take the same path as single adds, so their parent is checked and their icon key
// resolved.
int treeview::addNode(int parent, const QString &text, const QString &icon, const QString &extra, bool bold)
{
    return add(parent, QString(), text, icon, extra, bold);
}

void treeview::rowsSkipped(const QString &text)
{
    if (m_dialogs)
        m_dialogs->error(text);
    else
        qWarning("%s", qPrintable(text));
}

// Copies a single node without its children. Bold is not carried over, and neither is the check
// mark. The icon key was resolved when the source was added, so it goes straight to the model.
int treeview::copyOf(int source, int destination)
{
    return m_model->add(destination, m_model->text(source), m_model->iconKey(source), m_model->extra(source), false);
}

// With raiz "S" the node itself is copied under destino and the copy's number is returned; with
// any other value only its descendants are copied, and destino comes back. A result of 0 can
// therefore mean failure or a copy of the descendants to the top level.
int treeview::replicate(int origen, int destino, const QString &raiz)
{
    if (!valid("replicate", origen) || (destino != 0 && !valid("replicate", destino)))
        return 0;
    // A destination inside the source would add copies to the very branch being walked, and the
    // walk could keep finding new nodes.
    if (destino == origen || m_model->isAncestor(origen, destino)) {
        fail("replicate", QStringLiteral("no se puede copiar el nodo %1 dentro de sí mismo").arg(origen));
        return 0;
    }
    ++m_replications;
    pila1.empty();
    pila2.empty();
    pila1.push(Value(origen));
    const int result = raiz == QLatin1String("S") ? copyOf(origen, destino) : destino;
    pila2.push(Value(result));
    // The stacks move in step: each source on pila1 has the node that receives its children on
    // pila2. If 1 has children 2 and 3, 2 has child 4, and the next number is 10, "S" makes 1→10,
    // 2→11, 3→12, then 4→13. Siblings keep their order because they are copied in the for loop;
    // the stacks only decide whose children come next.
    while (!pila1.isempty()) {
        const int source = int(pila1.pop().toInt());
        const int destination = int(pila2.pop().toInt());
        // The children as they are now, in order: the copies go under other nodes, never here.
        const int count = m_model->childCount(source);
        for (int i = 0; i < count; ++i) {
            const int child = m_model->childAt(source, i);
            pila1.push(Value(child));
            pila2.push(Value(copyOf(child, destination)));
        }
    }
    return result;
}

void treeview::expand(int n)
{
    if (!valid("expand", n))
        return;
    // a leaf has nothing to open: no open, and no expanded mark waiting for children added later
    if (m_model->childCount(n) == 0)
        return;
    // Children added since the last flush are still unknown to the view, which could not open the
    // node on them.
    m_model->flush();
    tree->expand(m_model->indexOf(n));
}

// Walks depth first with its own stack. A node's children are read only after it was expanded, so
// those added by the open handler are visited too.
void treeview::expandAll(int n, const ExpandStep &step)
{
    if (!valid("expandall", n))
        return;
    QPointer<treeview> alive(this);
    std::vector<int> work{n};
    while (!work.empty()) {
        const int c = work.back();
        work.pop_back();
        // an open handler may have removed it, or emptied the tree
        if (!m_model->isNode(c) || m_model->childCount(c) == 0)
            continue;
        // The step callback may delete the widget or remove the node, so both are checked before
        // either is used again.
        const WalkStep next = step ? step(c) : WalkStep::Expand;
        if (!alive || next == WalkStep::Stop)
            return;
        if (next == WalkStep::Skip || !m_model->isNode(c))
            continue;
        m_model->flush();
        const QModelIndex index = m_model->indexOf(c);
        // A node already open is not expanded again, so its open handler does not run, but its
        // children are still visited.
        if (!tree->isExpanded(index)) {
            tree->layOutOnceLater();
            tree->expand(index);
            if (!alive)
                return;
        }
        if (!m_model->isNode(c))
            continue;
        // Pushed last to first so that the first child is popped first: children 2, 3, 4 go in as
        // 4, 3, 2 and are visited as 2, 3, 4.
        for (int i = m_model->childCount(c) - 1; i >= 0; --i)
            work.push_back(m_model->childAt(c, i));
    }
}

void treeview::collapse(int n)
{
    if (!valid("collapse", n))
        return;
    m_model->flush();
    tree->collapse(m_model->indexOf(n));
}

// Opens the ancestors and scrolls to the node without selecting or expanding it.
void treeview::gotoNode(int n)
{
    if (!valid("goto", n))
        return;
    m_model->flush();
    std::vector<int> ancestors;
    for (int p = m_model->parentOf(n); p != 0; p = m_model->parentOf(p))
        ancestors.push_back(p);
    // The parents were collected from the node upwards, so going backwards opens the outermost
    // first, and each open handler runs before the levels below it are opened.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        if (!m_model->isNode(*it))
            return; // an open handler removed it
        tree->expand(m_model->indexOf(*it));
    }
    if (m_model->isNode(n))
        tree->scrollTo(m_model->indexOf(n));
}

QModelIndex treeview::node(int n)
{
    if (!valid("node", n))
        return QModelIndex();
    // The caller may hand the index to the view, so its row has to be announced first.
    m_model->flush();
    return m_model->indexOf(n);
}

// Node 0 gives an empty string without a report, so a property that holds no node can be passed in
// directly.
QString treeview::extra(int n)
{
    if (n == 0 || !valid("extra", n))
        return QString();
    return m_model->extra(n);
}

void treeview::setextra(int n, const QString &valor)
{
    if (valid("setextra", n))
        m_model->setExtra(n, valor);
}

void treeview::setnodetext(int n, const QString &texto)
{
    if (valid("setnodetext", n))
        m_model->setText(n, texto);
}

QString treeview::getnodetext(int n)
{
    return valid("getnodetext", n) ? m_model->text(n) : QString();
}

// Gives the key as resolved by add, which can be "none" instead of the one the owner passed.
QString treeview::getnodeimage(int n)
{
    return valid("getnodeimage", n) ? m_model->iconKey(n) : QString();
}

// A top-level node also gives 0; only an invalid number is reported.
int treeview::nparent(int indice)
{
    return valid("nparent", indice) ? m_model->parentOf(indice) : 0;
}

int treeview::children(int n)
{
    return valid("children", n) ? m_model->childCount(n) : 0;
}

int treeview::firstchild(int n)
{
    if (!valid("firstchild", n))
        return 0;
    // childAt does no range check, and a node without children has no list to index, so this test
    // must come before it.
    if (m_model->childCount(n) == 0) {
        fail("firstchild", QStringLiteral("el nodo %1 no tiene hijos").arg(n));
        return 0;
    }
    return m_model->childAt(n, 0);
}

void treeview::remove(int n)
{
    if (!valid("remove", n))
        return;
    m_model->remove(n);
    forgetRemoved();
}

void treeview::setdragdrop(bool _origen, bool _destino)
{
    m_dndsource = _origen;
    m_dnddest = _destino;
    m_model->setDragEnabled(_origen);
    tree->setDragEnabled(_origen);
    tree->setDropEnabled(_destino);
}

// Downwards every descendant takes the new value. Upwards only clearing spreads: with 4 under 2
// under 1, unchecking 4 also unchecks 2 and 1, while checking 4 leaves them as they were.
void treeview::check(int _indice, bool _checked, bool _propagarabajo, bool _propagararriba)
{
    if (!valid("check", _indice))
        return;
    m_model->setChecked(_indice, _checked);
    if (_propagarabajo) {
        std::vector<int> work;
        for (int i = 0, c = m_model->childCount(_indice); i < c; ++i)
            work.push_back(m_model->childAt(_indice, i));
        while (!work.empty()) {
            const int n = work.back();
            work.pop_back();
            m_model->setChecked(n, _checked);
            for (int i = 0, c = m_model->childCount(n); i < c; ++i)
                work.push_back(m_model->childAt(n, i));
        }
    }
    if (_propagararriba && !_checked) {
        for (int p = m_model->parentOf(_indice); p != 0; p = m_model->parentOf(p))
            m_model->setChecked(p, false);
    }
}

bool treeview::ischecked(int _indice)
{
    return valid("ischecked", _indice) && m_model->isChecked(_indice);
}

// ---- properties

QModelIndex treeview::lastclick() const
{
    return m_model->isNode(m_lastclick) ? m_model->indexOf(m_lastclick) : QModelIndex();
}

int treeview::lastclicked() const
{
    // Checked at each read, because nodes can also be removed through model(), where forgetRemoved
    // does not run.
    return m_model->isNode(m_lastclick) ? m_lastclick : 0;
}

bool treeview::checkboxes() const
{
    return m_model->checkboxes();
}

void treeview::setCheckboxes(int value)
{
    // Only 1 turns the boxes on; any other value, such as 2 or -1, turns them off.
    m_model->setCheckboxes(value == 1);
}

int treeview::count() const
{
    return m_model->count();
}

// The size asked for is where the tree starts and what it asks its layout for; a slot that is
// smaller wins, so that no row ends up under the widgets below the tree.
void treeview::setWidth(int w)
{
    m_preferred.setWidth(w);
    updateGeometry();
    resize(w, height());
}

void treeview::setHeight(int h)
{
    m_preferred.setHeight(h);
    updateGeometry();
    resize(width(), h);
}

// Each dimension is decided alone: after setWidth(300) the hint is 300 wide and keeps the frame's
// own height.
QSize treeview::sizeHint() const
{
    const QSize own = QFrame::sizeHint();
    return {m_preferred.width() > 0 ? m_preferred.width() : own.width(),
            m_preferred.height() > 0 ? m_preferred.height() : own.height()};
}

int treeview::drophighlight() const
{
    return m_model->dropHighlight();
}

// Follows the node pressed last, which need not be the selected or current one.
QString treeview::dragtext() const
{
    return m_model->isNode(m_lastclick) ? m_model->extra(m_lastclick) : QString();
}

void treeview::scrollTick()
{
    if (timer1.interval() > 0)
        tree->scrollOneLine(m_scrolldir);
}

// The interval goes back to 0 as well, so a plain start() afterwards does not scroll.
void treeview::stopTimer()
{
    timer1.stop();
    timer1.setInterval(0);
}

// ---- what the control reports

void treeview::onNodeClicked(int n)
{
    // Highlight and selection are set before the signal, so a slot reading selected() gets the new
    // node. A button other than 1 or 2 still selects but emits nothing.
    m_model->setDropHighlight(n);
    m_selected = n;
    if (m_lastbutton == 1)
        emit nodeclick();
    else if (m_lastbutton == 2)
        emit noderightclick();
}

void treeview::onExpanded(const QModelIndex &index)
{
    const int n = m_model->nodeOf(index);
    if (m_model->childCount(n) == 0)
        return;
    // Set before open is emitted, because the handler reads expanded() to learn which node to
    // fill.
    m_expanded = n;
    QPointer<treeview> alive(this);
    emit open();
    // Nodes the open handler added are announced while the view is still expanding: it then lays
    // the rows out once, with them, instead of once without them and again when the queued
    // announcement arrives.
    if (alive)
        m_model->flush();
}

void treeview::onCollapsed(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int n = m_model->nodeOf(index);
    // the selection never stays on a node that collapsing hid: it moves up to the collapsed node,
    // and the owner is told as when that node itself is collapsed while selected
    if (m_model->isAncestor(n, currentNode()))
        tree->setCurrentIndex(index);
    // Holds both when the collapsed node was already current and when the selection was just moved
    // to it. The signal is nodeclick whatever m_lastbutton says.
    if (tree->currentIndex() == index) {
        m_model->setDropHighlight(n);
        m_selected = n;
        emit nodeclick();
    }
}

void treeview::onCheckToggled(int n, bool checked)
{
    // Stored first so that a nodecheck slot finds the node through lastclicked(). With autocheck
    // at 1 the marks above and below are updated before the signal, so the slot sees the final
    // state.
    m_lastclick = n;
    if (m_autocheck == 1)
        check(n, checked, true, true);
    emit nodecheck();
}

void treeview::onDragOver(int n)
{
    // Over no node (0) the highlight falls back to the current node.
    m_model->setDropHighlight(n ? n : currentNode());
}

void treeview::onDropped(int n, const QString &text)
{
    // Keeps 0 for a drop on no node, so the owner can tell it from a drop on the current node,
    // although the highlight is the same for both.
    m_dropnode = n;
    m_model->setDropHighlight(n ? n : currentNode());
    // Scrolling stops before drop is emitted, so the tree does not move on while the slot works.
    stopTimer();
    m_dropdata = text;
    emit drop();
}

void treeview::onDragFinished()
{
    // Brings the highlight back from the last node under the drag, and ends scrolling even when
    // onDropped did not run.
    m_model->setDropHighlight(currentNode());
    stopTimer();
}
