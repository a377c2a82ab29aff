#pragma once

#include <QString>

// Whatever can receive tree nodes one at a time, parents first: the tree view, or a test recorder.
class NodeSink
{
public:
    virtual ~NodeSink() = default;

    // Adds a node as the last child of `parent` (0 = top level) and returns its number.
    virtual int addNode(int parent, const QString &text, const QString &icon, const QString &extra, bool bold) = 0;
    // Some rows handed over could not become nodes; called at most once per load, with a text for
    // the user. A sink that cannot speak to the user keeps quiet.
    virtual void rowsSkipped(const QString &text) { (void)text; }
};
