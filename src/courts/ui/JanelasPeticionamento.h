#pragma once

// The intermediate petition services of the process window (the petition
// editor, a loose petition, the reminders and the timeline) and the
// petition profiles' menu window.
void RegistrarPeticionamentoIntermediario();
void RegistrarJanelaPerfisPeticionamento();
