// The graphic options dialogues: resolution, axes on and off, ASPECT.
#pragma once

void GraphicOptionsMenu();
void ResolutionMenu();
void EditAspect();
