#pragma once

class QWidget;

// Gives a top-level window the shape of a rounded rectangle from (1,1) to (width,height)
// whose corners are quarter ellipses of cornerSize x cornerSize pixels.
// Where the platform composes translucent windows the corners are cut with soft edges;
// elsewhere a window mask cuts them. Call it before the window is first shown.
void RoundForm(QWidget* form, int cornerSize);

// Whether top-level windows may be translucent here (a compositing window system, or an
// off-screen platform). OMNIVEL_WINDOW_MASK=1 forces the mask.
bool CanComposeTranslucentWindows();
