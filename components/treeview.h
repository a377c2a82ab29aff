#pragma once

#include "components/nodesink.h"
#include "components/stack.h"

#include <QFrame>
#include <QModelIndex>
#include <QTimer>

#include <functional>

class Dialogs;
class imagelist;
class QKeyEvent;
class TreeControl;
class TreeModel;

// The index-addressed tree every panel with a tree uses. Owners add nodes under a parent number,
// keep the numbers `add` returns, and react to the signals named after the events (nodeclick,
// noderightclick, nodedblclick, open, nodecheck, drop), reading the property each one names.
//
// Any method given a node number that is not a node of the tree (0 where 0 means nothing,
// negative, removed, beyond the count) reports "zel.treeview.<method> -> <message>" through the
// dialog seam and leaves the tree as it was.
class treeview : public QFrame, public NodeSink
{
    Q_OBJECT

public:
    explicit treeview(Dialogs *dialogs = nullptr, imagelist *gallery = nullptr, QWidget *parent = nullptr);
    ~treeview() override;

    void setDialogs(Dialogs *dialogs) { m_dialogs = dialogs; }
    // Takes the gallery's icons for the nodes; icons already shown are looked up again.
    void setGallery(imagelist *gallery);

    // Typed characters and Esc pressed in the tree go to the owner window's key handler first;
    // when it returns true the tree does nothing more with the key.
    void setKeyHandler(std::function<bool(QKeyEvent *)> handler) { m_keyHandler = std::move(handler); }

    TreeControl *tree = nullptr;
    stack pila1;
    stack pila2;
    // The owner starts it (interval > 0) to scroll one line per tick in `scrolldir`.
    QTimer timer1;

    // Methods
    void clear();
    int add(int padre, const QString &clave, const QString &texto, const QString &icono,
            const QString &extra = QString(), bool bold = false);
    int replicate(int origen, int destino, const QString &raiz);
    void expand(int n);
    void collapse(int n);

    // Expand all (`*` on a node): the node and everything below it, node by node, so that each
    // open handler has loaded a node's children before they are visited. `step` is asked before
    // each node with children: Skip leaves it as it is and goes on beside it, Stop ends the walk
    // with the tree as far as it got.
    enum class WalkStep { Expand, Skip, Stop };
    using ExpandStep = std::function<WalkStep(int node)>;
    void expandAll(int n, const ExpandStep &step = {});
    // `*` calls this instead of the plain walk, so that the owner can show progress and stop it.
    void setExpandAllHandler(std::function<void(int node)> handler) { m_expandAllHandler = std::move(handler); }

    // `goto` is a keyword in C++.
    void gotoNode(int n);
    QModelIndex node(int n);
    QString extra(int n);
    void setextra(int n, const QString &valor);
    void setnodetext(int n, const QString &texto);
    QString getnodetext(int n);
    QString getnodeimage(int n);
    int nparent(int indice);
    using QObject::children;
    int children(int n);
    int firstchild(int n);
    void remove(int n);
    void setdragdrop(bool _origen, bool _destino);
    void check(int _indice, bool _checked, bool _propagarabajo, bool _propagararriba);
    bool ischecked(int _indice);
    void loadobj(const QVariant &) {}
    void initlevel(const QVariant &) {}
    void Refresh() {}

    // NodeSink: the rows-to-nodes builder adds through here.
    int addNode(int parent, const QString &text, const QString &icon, const QString &extra, bool bold) override;
    // Shown in the error box.
    void rowsSkipped(const QString &text) override;

    // Properties
    int selected() const { return m_selected; }
    void setSelected(int n) { m_selected = n; }
    int expanded() const { return m_expanded; }
    QModelIndex lastclick() const;
    int lastclicked() const;
    int lastbutton() const { return m_lastbutton; }
    int replications() const { return m_replications; }
    bool dndsource() const { return m_dndsource; }
    bool dnddest() const { return m_dnddest; }
    int dropnode() const { return m_dropnode; }
    QString dropdata() const { return m_dropdata; }
    int autocheck() const { return m_autocheck; }
    void setAutocheck(int value) { m_autocheck = value; }
    int scrolldir() const { return m_scrolldir; }
    void setScrolldir(int value) { m_scrolldir = value; }
    bool checkboxes() const;
    void setCheckboxes(int value);
    int count() const;
    int listcount() const { return count(); }
    // The initial and preferred size; the layout the tree sits in decides the rest.
    void setWidth(int w);
    void setHeight(int h);
    QSize sizeHint() const override;

    // The node drawn as the drop target (the clicked node, or the node under a drag).
    int drophighlight() const;
    // What a drag started now would carry.
    QString dragtext() const;
    // One tick of the scroll timer.
    void scrollTick();

    TreeModel *model() const { return m_model; }

signals:
    void nodeclick();
    void noderightclick();
    void nodedblclick();
    void open();
    void nodecheck();
    void drop();
    // Every key passed on to the owner, for owners that only listen.
    void keyForwarded(QKeyEvent *event);

private:
    bool valid(const char *method, int n);
    int currentNode() const;
    void forgetRemoved();
    void fail(const char *method, const QString &message);
    QString resolveIcon(const QString &icono);
    int copyOf(int source, int destination);

    void onNodeClicked(int node);
    void onExpanded(const QModelIndex &index);
    void onCollapsed(const QModelIndex &index);
    void onCheckToggled(int node, bool checked);
    void onDragOver(int node);
    void onDropped(int node, const QString &text);
    void onDragFinished();
    void stopTimer();

    Dialogs *m_dialogs = nullptr;
    imagelist *m_gallery = nullptr;
    TreeModel *m_model = nullptr;
    std::function<bool(QKeyEvent *)> m_keyHandler;
    std::function<void(int)> m_expandAllHandler;

    int m_selected = 0;
    int m_expanded = 0;
    int m_lastclick = 0;
    int m_lastbutton = 1;
    int m_replications = 0;
    bool m_dndsource = false;
    bool m_dnddest = false;
    int m_dropnode = 0;
    QString m_dropdata;
    int m_autocheck = 0;
    int m_scrolldir = 0;
    QSize m_preferred{0, 0};
};
