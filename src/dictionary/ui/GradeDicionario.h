#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMenu;
class TDicionario_Dados;
class TGradeKolt;

// The grid of a dictionary window: bound to the engine's grid data set,
// its columns in dictionary order with the dictionary's captions, ordered
// by the query on a title click, with the layout as designed kept beside
// the clerk's own and a header menu to restore or save it.
class TGradeDicionario : public QObject
{
    Q_OBJECT

public:
    // nomeJanela names the layout files (the window's object name).
    TGradeDicionario(TDicionario_Dados &dicionario, TGradeKolt &grade, const QString &nomeJanela);

    // After each activation of the engine: binds the grid, sets the
    // columns, keeps the designed layout and restores the clerk's.
    void Montar();

    // The layout as designed and the clerk's, in the folder of the
    // module's grid layouts.
    QString ArquivoPadrao() const;
    QString ArquivoUsuario() const;
    void RestaurarOriginal();
    void SalvarConfiguracao();

    // The header menu's own items, added while the menu is short (fewer
    // than 20 items).
    void AcrescentarItensCabecalho(QMenu &menu);

private:
    void MostrarMenuCabecalho(const QPoint &ponto);

    TDicionario_Dados &FDicionario;
    QPointer<TGradeKolt> FGrade;
    QString FNomeJanela;
};
