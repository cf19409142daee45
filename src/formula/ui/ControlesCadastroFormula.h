#pragma once

class QAbstractItemModel;
class QPushButton;
class QString;
class QWidget;
class TGradeKolt;

// The pieces the formula engine's register windows (variables, chart of
// accounts, account summary) build alike.

// A button with its caption, object name and shared picture number.
QPushButton *BotaoCadastroFormula(const QString &texto, const char *nome, int imagem, QWidget *pai);
// The program's grid over a list, read-only, whole rows selected.
TGradeKolt *GradeCadastroFormula(const char *nome, QAbstractItemModel *modelo, QWidget *pai);
