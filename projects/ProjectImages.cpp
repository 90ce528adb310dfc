/*
 * Registers the project windows' resource file once, however often this is called.
 */
#include "projects/ProjectImages.h"

#include <QtGlobal>

static void initProjectsResource() { Q_INIT_RESOURCE(projects); }

void initProjectImages()
{
    static const bool done = [] {
        initProjectsResource();
        return true;
    }();
    (void)done;
}
