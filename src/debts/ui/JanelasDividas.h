#pragma once

// Registers the debt register's windows with the main window's dispatcher.
// Called once at start-up, beside the other subsystems' registrations.
void RegistrarJanelasDividas();

class QWidget;
class TDicionario_Dados;

// The notices of the register's action menu (INotificarDividasLote): the
// current debt, or every debt of the filter.
void NotificarDividasDoCadastro(QWidget *dono, TDicionario_Dados &dic, bool unica);
