/*
 * Lists the layout's bands, edits the selected one in a property table, and adds, removes or
 * reorders bands. The selection lives in FEdicao, not in the list widget: a click or a button
 * changes FEdicao, whose signals lead to Recarregar, which rebuilds the list and the button
 * states. List rows are indexes into Bandas, so they follow the layout's own order. Each change to
 * the bands goes through Alterar, and the selection is set again afterwards because indexes shift.
 */
#include "PainelBandas.h"

#include "EdicaoLayout.h"
#include "ModeloPropriedades.h"
#include "PainelPropriedades.h"
#include "ValidacaoLayout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A band name from the kind's caption, each word capitalised, without
// accents or blanks, that no band of the layout has yet: "Detalhe1",
// "CabecalhoDePagina1"...
QString bandas_NomeLivre(const TLayoutDocumento &layout, TTipoBanda tipo)
{
    QString base;
    bool inicioPalavra = true;
    // Form D splits an accented letter into its base letter and a combining mark. The mark fails
    // both tests and is dropped without starting a new word, so "Cabeçalho de Página" gives
    // "CabecalhoDePagina".
    for (const QChar c : NomeTipoBanda(tipo).normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            base += inicioPalavra ? c.toUpper() : c;
            inicioPalavra = false;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('-')) {
            inicioPalavra = true;
        }
    }
    for (int n = 1;; ++n) {
        const QString nome = base + QString::number(n);
        if (ValidacaoLayout::NomeBandaEmUso(layout, nome, -1).isEmpty())
            return nome;
    }
}

} // namespace

TPainelBandas::TPainelBandas(TEdicaoLayout &edicao, QWidget *parent)
    : QWidget(parent), FEdicao(edicao)
{
    setObjectName(QStringLiteral("PainelBandas"));
    FLista = new QListWidget(this);
    FLista->setObjectName(QStringLiteral("lstBandas"));
    FTipoNova = new QComboBox(this);
    FTipoNova->setObjectName(QStringLiteral("cbTipoBanda"));
    FTipoNova->setToolTip(QStringLiteral("Tipo da banda a adicionar"));
    // The kind travels as item data, so the click handler does not depend on the order of the
    // entries.
    for (TTipoBanda tipo : TiposBanda())
        FTipoNova->addItem(NomeTipoBanda(tipo), int(tipo));
    FTipoNova->setCurrentIndex(FTipoNova->findData(int(TTipoBanda::Detalhe)));
    FAdicionar = new QPushButton(QStringLiteral("&Adicionar"), this);
    FAdicionar->setObjectName(QStringLiteral("btAdicionarBanda"));
    FRemover = new QPushButton(QStringLiteral("&Remover"), this);
    FRemover->setObjectName(QStringLiteral("btRemoverBanda"));
    FSubir = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString(), this);
    FSubir->setToolTip(QStringLiteral("Subir"));
    FDescer = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString(), this);
    FDescer->setToolTip(QStringLiteral("Descer"));
    // The true keeps this table on the band even while a component is selected.
    FModelo = new TModeloPropriedades(FEdicao, true, this);
    FTabela = NovaTabelaPropriedades(FModelo, this);
    FTabela->setObjectName(QStringLiteral("tbBanda"));

    auto *nova = new QHBoxLayout;
    nova->addWidget(FTipoNova, 1);
    nova->addWidget(FAdicionar);
    auto *ordem = new QHBoxLayout;
    ordem->addWidget(FRemover);
    ordem->addStretch();
    ordem->addWidget(FSubir);
    ordem->addWidget(FDescer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(nova);
    layout->addWidget(FLista, 1);
    layout->addLayout(ordem);
    layout->addWidget(FTabela, 1);

    connect(FAdicionar, &QPushButton::clicked, this,
            [this] { Adicionar(TTipoBanda(FTipoNova->currentData().toInt())); });
    connect(FRemover, &QPushButton::clicked, this, &TPainelBandas::Remover);
    connect(FSubir, &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(FDescer, &QPushButton::clicked, this, [this] { Mover(1); });
    connect(FLista, &QListWidget::currentRowChanged, this, [this](int linha) {
        // Clearing and refilling the list also changes its current row. Without the flag, those
        // changes would come back as clicks and overwrite the selection that Recarregar is about
        // to restore.
        if (!FRecarregando && linha != FEdicao.BandaSelecionada())
            FEdicao.Selecionar(linha);
    });
    connect(&FEdicao, &TEdicaoLayout::Alterado, this, &TPainelBandas::Recarregar);
    connect(&FEdicao, &TEdicaoLayout::SelecaoAlterada, this, &TPainelBandas::Recarregar);
    // Fills the list for the first time, since the signals report only later changes.
    Recarregar();
}

void TPainelBandas::Recarregar()
{
    FRecarregando = true;
    FLista->clear();
    for (const TBandaLayout &banda : FEdicao.Layout().Bandas) {
        QString texto = NomeTipoBanda(banda.Banda.Tipo);
        if (!banda.Banda.Nome.isEmpty())
            texto += QStringLiteral(" - ") + banda.Banda.Nome;
        if (!banda.Banda.Dados.isEmpty())
            texto += QStringLiteral(" (%1)").arg(banda.Banda.Dados);
        FLista->addItem(texto);
    }
    // Restores the row that clear() lost; -1 leaves no row current. This must come before the flag
    // is lowered.
    FLista->setCurrentRow(FEdicao.BandaSelecionada());
    FRecarregando = false;
    Habilitar();
}

void TPainelBandas::Habilitar()
{
    const int banda = FEdicao.BandaSelecionada();
    const int total = int(FEdicao.Layout().Bandas.size());
    FRemover->setEnabled(banda >= 0);
    // Uses the same limits as Mover: with three bands, row 0 can only go down and row 2 only up.
    FSubir->setEnabled(banda > 0);
    FDescer->setEnabled(banda >= 0 && banda < total - 1);
}

void TPainelBandas::Adicionar(TTipoBanda tipo)
{
    const int selecionada = FEdicao.BandaSelecionada();
    // Goes right after the selected band, or at the end when none is selected: with band 1 of
    // three selected, the new one gets index 2.
    const int posicao = selecionada >= 0 ? selecionada + 1 : int(FEdicao.Layout().Bandas.size());
    TBandaLayout nova;
    nova.Banda.Tipo = tipo;
    nova.Banda.Nome = bandas_NomeLivre(FEdicao.Layout(), tipo);
    nova.Banda.Altura = 10;
    FEdicao.Alterar(QStringLiteral("Adicionar banda"),
                    [posicao, nova](TLayoutDocumento &layout) { layout.Bandas.insert(posicao, nova); });
    // Has to follow the insertion, because until then this index means another band or none.
    FEdicao.Selecionar(posicao);
}

void TPainelBandas::Remover()
{
    const int banda = FEdicao.BandaSelecionada();
    if (banda < 0)
        return;
    // Drops the selection first, so that it does not point at a band being taken out. The index
    // was copied above and is still needed.
    FEdicao.Selecionar(-1);
    FEdicao.Alterar(QStringLiteral("Remover banda"), [banda](TLayoutDocumento &layout) { layout.Bandas.removeAt(banda); });
    const int restantes = int(FEdicao.Layout().Bandas.size());
    // The band that moved up into the gap is selected, or the new last one: removing index 2 of
    // three selects 1, and removing index 0 selects 0 again. An empty layout gets -1.
    FEdicao.Selecionar(restantes == 0 ? -1 : qMin(banda, restantes - 1));
}

void TPainelBandas::Mover(int deslocamento)
{
    const int banda = FEdicao.BandaSelecionada();
    const int destino = banda + deslocamento;
    // The test on banda is needed by itself: with nothing selected, moving down gives a
    // destination of 0, which would pass the other two.
    if (banda < 0 || destino < 0 || destino >= FEdicao.Layout().Bandas.size())
        return;
    FEdicao.Alterar(QStringLiteral("Mover banda"),
                    [banda, destino](TLayoutDocumento &layout) { layout.Bandas.move(banda, destino); });
    // The selection follows the band to its new index. The component index is passed along so that
    // moving a band does not deselect the component in it.
    FEdicao.Selecionar(destino, FEdicao.ComponenteSelecionado());
}
