#pragma once

// The pictures of the project windows live in a resource file of this static
// library; its initialiser must be pulled in by hand before they are used.
void initProjectImages();
