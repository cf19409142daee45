/*
 * Loads combo boxes from a query and selects items by value, with signals blocked so that handlers
 * of the combo do not run; callers refresh dependent controls themselves.
 */
#include "ListasCombo.h"

#include "ConjuntoDados.h"

#include <QComboBox>
#include <QSignalBlocker>

void PreencherCombo(QComboBox &combo, const QString &conexao,
                    const std::function<void(TConjuntoDados &dados)> &definir, const QString &campoTexto,
                    const QString &campoValor)
{
    // Read before clear() discards it. The query is also opened first, so if that throws, the old
    // items remain.
    const QVariant atual = combo.currentData();
    TConjuntoDados dados;
    dados.DefinirConexao(conexao);
    definir(dados);
    dados.Abrir();

    const QSignalBlocker bloqueio(combo);
    combo.clear();
    for (dados.Primeiro(); !dados.Fim(); dados.Proximo())
        combo.addItem(dados.Valor(campoTexto).toString().trimmed(), dados.Valor(campoValor));
    EscolherNoCombo(combo, atual);
}

// Values are compared as text: a code may come as an integer from one list
// and as text from another.
void EscolherNoCombo(QComboBox &combo, const QVariant &valor)
{
    // -1 leaves the combo with nothing chosen, for a null value or an unknown one. The first match
    // wins.
    int indice = -1;
    if (valor.isValid() && !valor.isNull()) {
        const QString texto = valor.toString().trimmed();
        for (int i = 0; i < combo.count() && indice < 0; ++i) {
            if (combo.itemData(i).toString().trimmed() == texto)
                indice = i;
        }
    }
    const QSignalBlocker bloqueio(combo);
    combo.setCurrentIndex(indice);
}
