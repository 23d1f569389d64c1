// The toolkit's one bevel painter: the raised and sunken edges of panels, push
// buttons and the selection widgets' boxes, and a held push button's pressed
// edges. Widgets paint their own faces and captions; every bevel comes from
// here, so the light falls the same way on every screen.
//
// The contract, for every function below:
// - Boxes are given by inclusive corners in viewport coordinates, as bar()
//   takes them. A two-pixel bevel wants a box at least four pixels each way;
//   smaller boxes get the same lines, which then overlap.
// - Every edge is a line in the line style, thickness and write mode in
//   force. Callers that want the plain look select solid, normal-width lines
//   and COPY_PUT first (a push button does); a panel draws in whatever it
//   finds, as it always has, so the lines, their order and their directions
//   must not change.
// - The light comes from the top left: the top and left edges are drawn
//   first, the bottom and right ones second, so the second colour takes the
//   pixels where the two meet, at the top-right and bottom-left corners on and
//   beyond the diagonal.
// - Deliberately leaves the drawing colour at the colour of the edges drawn
//   last, the bottom and right ones: callers draw on with it (see BevelPanel
//   and PushButton).
// - Does not hide the mouse cursor (callers that draw under it hide it
//   themselves) and changes no other setting than those named.
#pragma once

// Which way a bevel makes its box stand out.
enum class BevelLook {
    Raised,  // white top and left edges, dark grey bottom and right edges
    Sunken,  // dark grey top and left edges, white bottom and right edges
};

// How many pixels wide each edge of a raised or sunken bevel is.
enum class BevelWidth {
    OnePixel,
    TwoPixels,
};

// The edges of the box (left, top)-(right, bottom), the outermost pixels of
// the box included, width pixels deep. Each colour's edges are one outline
// drawn with moveto and lineto, so the current position is left at the last
// corner of the bottom-right edges: (right, bottom) for two pixels, (right,
// top) for one.
void DrawBevel(int left, int top, int right, int bottom, BevelLook look, BevelWidth width);

// A light-grey face with its bevel: fills the whole box solid light grey, then
// draws the edges over it. Deliberately leaves the fill at solid light grey.
void DrawBevelBox(int left, int top, int right, int bottom, BevelLook look, BevelWidth width);

// A held push button's edges: black then dark grey along the top and left
// (two pixels deep), dark grey along the bottom and right (one pixel deep), so
// that the face looks pushed in and one pixel larger to the right and below.
// Leaves the drawing colour dark grey and the current position unmoved.
void DrawPressedBevel(int left, int top, int right, int bottom);
