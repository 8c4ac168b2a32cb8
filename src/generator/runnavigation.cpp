#include "generator/runnavigation.h"

namespace ladora {

std::unique_ptr<SiteNavigation> createSiteNavigation()
{
    return std::make_unique<SiteNavigation>();
}

} // namespace ladora
