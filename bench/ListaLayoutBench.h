#pragma once

#include "ConjuntoDados.h"
#include "LayoutDocumento.h"
#include "PaginaRelatorio.h"
#include "Q_Padrao.h"
#include "RelatorioBandas.h"

#include <QBuffer>
#include <QByteArray>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

#include <utility>

// The engine's plain list, the yardstick of the printing benchmarks: a
// column title and one line per row ("Contribuinte n" and an amount) on the
// portrait base, as a report class or as a stored layout over a data set in
// memory. The base reads its parameters: the main connection must be open.

// The list as a report class.
class TBenchLista : public TQ_Padrao
{
public:
    explicit TBenchLista(int linhas = 0) : FLinhas(linhas)
    {
        ReportTitle = QStringLiteral("Lista de Contribuintes");
        NomeRelatorio.Caption = QStringLiteral("UVE - 999");
    }

protected:
    void PrimeiroRegistro() override { FAtual = 0; }
    bool FimDosRegistros() const override { return FAtual >= FLinhas; }
    void ProximoRegistro() override { ++FAtual; }
    double AlturaTitulosColunas() const override { return 6; }
    void DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        pagina.Texto(QRectF(0, area.top(), 100, 6), QStringLiteral("Contribuinte"), FonteRelatorio(9, true));
        pagina.Texto(QRectF(120, area.top(), 40, 6), QStringLiteral("Valor"), FonteRelatorio(9, true));
    }
    double AlturaDetalhe() const override { return 5; }
    void DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area) override
    {
        pagina.Texto(QRectF(0, area.top(), 100, 5), QStringLiteral("Contribuinte %1").arg(FAtual + 1), FonteRelatorio(9));
        pagina.Texto(QRectF(120, area.top(), 40, 5), QStringLiteral("%1,00").arg((FAtual + 1) * 10), FonteRelatorio(9),
                     Qt::AlignRight | Qt::AlignVCenter);
    }

private:
    int FLinhas;
    int FAtual = 0;
};

// The report printed into a PDF in memory.
inline QByteArray PdfBench(TRelatorioBandas &relatorio)
{
    QByteArray bytes;
    QBuffer saida(&bytes);
    saida.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&saida);
    relatorio.Imprimir(escritor);
    return bytes;
}

// The same list as a stored layout: column header and detail bands (data
// set "TB_Dados", fields NOME and VALOR) with the base's frame, as bytes.
inline QByteArray LayoutListaBench()
{
    TLayoutDocumento layout;
    TBandaLayout &colunas = layout.AdicionarBanda(TTipoBanda::CabecalhoColuna, QStringLiteral("Colunas"), 6);
    for (const auto &[texto, x] : {std::pair{QStringLiteral("Contribuinte"), 0.0}, std::pair{QStringLiteral("Valor"), 120.0}}) {
        TComponenteLayout titulo;
        titulo.Texto = texto;
        titulo.Caixa = QRectF(x, 0, x == 0 ? 100 : 40, 6);
        titulo.Negrito = true;
        colunas.Componentes.append(titulo);
    }
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Linha"), 5);
    TComponenteLayout nome;
    nome.Tipo = TTipoComponente::Campo;
    nome.Campo = QStringLiteral("NOME");
    nome.Caixa = QRectF(0, 0, 100, 5);
    TComponenteLayout valor = nome;
    valor.Campo = QStringLiteral("VALOR");
    valor.Mascara = QStringLiteral("#,##0.00");
    valor.Caixa = QRectF(120, 0, 40, 5);
    valor.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    detalhe.Componentes = {nome, valor};
    TBenchLista base;
    AdicionarMolduraPadrao(layout, base);
    return layout.Gravar();
}

// The rows of the stored list.
inline void PreencherListaBench(TConjuntoDados &dados, int linhas)
{
    TCampo nome;
    nome.Nome = QStringLiteral("NOME");
    dados.AdicionarCampo(nome);
    TCampo valor;
    valor.Nome = QStringLiteral("VALOR");
    valor.Tipo = QMetaType::Double;
    dados.AdicionarCampo(valor);
    dados.CriarDados();
    for (int i = 1; i <= linhas; ++i) {
        dados.Adicionar();
        dados.DefinirValor(0, QStringLiteral("Contribuinte %1").arg(i));
        dados.DefinirValor(1, i * 10.0);
        dados.Gravar();
    }
}
