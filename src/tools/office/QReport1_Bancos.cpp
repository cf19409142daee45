/*
 * Runs the institutions query once, in the constructor, and keeps each row as three ready texts.
 * The drawing methods then only place those texts, so no query runs while a page is drawn. Titles
 * and details repeat the same column offsets by hand (bank 85 wide, branch at 87, address from 109
 * to the right edge), so a change in one needs the same change in the other.
 */
#include "QReport1_Bancos.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "InstituicoesFinanceiras.h"

TQReport1_Bancos::TQReport1_Bancos()
{
    NomeRelatorio.Caption = QStringLiteral("UVE - 012");
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(TCadastroBancos::SQLLista());
    consulta.Executar();
    while (consulta.Proximo()) {
        const auto texto = [&consulta](const char *campo) { return consulta.Valor(QString::fromLatin1(campo)).toString(); };
        // The number joins the address only when there is one: "Rua A" and "10" give "Rua A, 10".
        QString endereco = texto("ENDERECO");
        if (!texto("NUMERO").isEmpty())
            endereco += QStringLiteral(", ") + texto("NUMERO");
        QString banco = texto("BANCO");
        if (!texto("NOME_BANCO").isEmpty())
            banco += QStringLiteral(" - ") + texto("NOME_BANCO");
        FLinhas.append({banco, texto("AGENCIA"), endereco});
    }
}

void TQReport1_Bancos::DesenharTitulosColunas(TPaginaRelatorio &pagina, const QRectF &area)
{
    const QFont fonte = FonteRelatorio(9, true);
    pagina.Texto(QRectF(area.left(), area.top(), 85, area.height()), QStringLiteral("Banco"), fonte);
    pagina.Texto(QRectF(area.left() + 87, area.top(), 20, area.height()), QStringLiteral("Agência"), fonte);
    pagina.Texto(QRectF(area.left() + 109, area.top(), area.width() - 109, area.height()), QStringLiteral("Endereço"),
                 fonte);
    pagina.Linha(area.bottom() - 0.3, area.left(), area.right(), 0.2);
}

void TQReport1_Bancos::DesenharDetalhe(TPaginaRelatorio &pagina, const QRectF &area)
{
    // FAtual must be below the list's size, because QList::at accepts no other index.
    const TLinha &linha = FLinhas.at(FAtual);
    const QFont fonte = FonteRelatorio(8);
    pagina.Texto(QRectF(area.left(), area.top(), 85, area.height()), linha.Banco, fonte);
    pagina.Texto(QRectF(area.left() + 87, area.top(), 20, area.height()), linha.Agencia, fonte);
    pagina.Texto(QRectF(area.left() + 109, area.top(), area.width() - 109, area.height()), linha.Endereco, fonte);
}
