/*
 * Connects the dictionary's windows to the rest of the program: one function registers the macro
 * window under its name, the other runs a sub-dictionary's record sheet as a modal dialog.
 */
#include "JanelasDicionario.h"

#include "Despachante.h"
#include "F_Imprime_Dic.h"
#include "F_Macro.h"

#include <QApplication>

void RegistrarJanelasDicionario()
{
    RegistrarJanela(QStringLiteral("TF_Macro"), [](QWidget *dono) { return new TF_Macro(dono); });
}

void ImprimirFichaSubDic(const QString &tabela, const QString &condicao, const QString &ordem, const QString &titulo,
                         qint64 refPai)
{
    auto janela = TF_Imprime_Dic::CriaDaTabelaSubDic(QApplication::activeWindow(), refPai, tabela, titulo, ordem,
                                                     condicao, QString());
    janela->exec();
}
