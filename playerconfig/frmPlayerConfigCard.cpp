#include "playerconfig/frmPlayerConfig.h"

// The memory card's buttons. The card work fills them in.

// WriteFlash (picture and caption): writes the project onto the card.
void frmPlayerConfig::picRecordFlash_Click() {}

// EmptyFlash (picture and caption): erases the card's root files.
void frmPlayerConfig::picCancellaFlash_Click() {}

// A double-click on the card path label chooses another card.
void frmPlayerConfig::lblPathMemoryCard_DblClick() {}

// Shows the chosen card's path on lblPathMemoryCard (the card chooser calls it).
void frmPlayerConfig::AggiornaPercorsoMemoryCard() {}
