/*
 * Gives the run a ShopNavigation to build the navigation files.
 */
#include "generator/runnavigation.h"

#include "generator/nav.h"

namespace ladora {

std::unique_ptr<SiteNavigation> createSiteNavigation()
{
    return std::make_unique<ShopNavigation>();
}

} // namespace ladora
