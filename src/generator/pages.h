#pragma once
#include <QString>
#include <memory>

namespace ladora {

struct RunState;

// Category pages s<id>.html, the home page index_home.html and the product detail pages a<id>.html.
// One builder per run: the templates are read once and reused for every category.
class CategoryPageBuilder
{
public:
    explicit CategoryPageBuilder(RunState& state);
    ~CategoryPageBuilder();

    // Builds the page of the tree node at the index; false when the node shows nothing (no file).
    // Cancelling ends the builder through the run's cancel path.
    bool build(int nodeIndex);

    // File name of a node's page: index_home.html for the home page node, else s<id>.html.
    static QString pageFileName(const RunState& state, int nodeIndex);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ladora
