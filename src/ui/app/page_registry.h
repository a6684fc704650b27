#pragma once

// Gives the route table the builder of every screen this build has, and the
// headless tour its stops.
void registerPages();
