#pragma once
// Object templates of the play screen: the hint arrow, the completion ring, the heart effects, and
// the faces and idle animations of the two balls (added to the board's ball templates).

// Registers them with the living engine's resources, the board's templates first when needed.
void RegisterPlayTemplates();
