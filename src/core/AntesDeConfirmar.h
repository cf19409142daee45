#pragma once

#include <functional>

class TTransacao;

// Runs escrita inside the transaction just before the outermost unit of
// the connection commits, in the order registered; dropped, as an effect
// handed to AposConfirmar is, when this unit or one around it is undone.
// For what a unit keeps in memory while it holds a lock and writes once
// (a book's counters). A failing escrita undoes the transaction, and its
// error reaches the caller of the outermost Confirmar. Throws EKoltErro
// when the unit already ended. (Beside TTransacao, in Banco.cpp.)
void AntesDeConfirmar(TTransacao &unidade, std::function<void()> escrita);
