// The frame renderer: the map, actors, overlays, view-mode widget and FPS line.
#pragma once

// Draws one frame into con and the root; recomputes the view when fov_recompute is set. Never flushes.
void render_all();

// Blanks the ASCII-view area of con (110 x 70 cells) to black.
void set_black();
