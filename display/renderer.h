// The frame renderer: the map, actors, overlays, view-mode widget and FPS line.
#pragma once

// Draws one frame into con and the root; recomputes the view when fov_recompute is set. Never flushes.
void render_all();

// Clears (as con->clear() does) what of con the next render_all with a recompute in the current view
// would leave as it is: the ASCII view's cells around the map area; nothing in the tile view, whose
// recompute writes every cell of con. Cells it left blank stay untouched until they are marked written.
void clear_map_surface();

// Every writer of con's cells around the ASCII view's map area calls this: clear_map_surface then
// clears them again.
void mark_surround_written();

// False when a cell of con around the ASCII view's map area no longer holds what clear_map_surface
// left there, and no writer has marked it written: a writer forgot to. Where asserts are on (the
// sanitizer build) every clear that leaves the cells as they are checks it; the tests check it after
// each test.
bool map_surface_as_remembered();

// Clears all of con, as con->clear() does, and marks its cells written.
void clear_con();

// Blanks the ASCII-view area of con (110 x 70 cells) to black.
void set_black();
