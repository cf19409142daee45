/*
 * Keeps the lines of a formula as numbered rows of UVE_FORMULA_HISTORICO and reads them back. On
 * writing, the lines fill a temporary data set, which becomes the packet text stored in the row.
 * On reading, VersoesDaFormula hands that text over unparsed, and LinhasDoPacote turns it into
 * lines when they are wanted. CriarCamposLinhasVersao defines the columns for both directions, so
 * a change there also affects how packets already stored are read.
 */
#include "VersoesFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "FuncoesTexto.h"
#include "Info.h"
#include "PacoteDados.h"

#include <QLocale>

#include <algorithm>

QString PacoteLinhasFormula(int codigo, const QList<TItemFormula> &linhas)
{
    TConjuntoDados dados(QStringLiteral("PacoteLinhas"));
    CriarCamposLinhasVersao(dados);
    MostrarLinhasVersao(linhas, codigo, dados);
    return PacoteDoConjunto(dados).Escrever();
}

QList<TItemFormula> LinhasDoPacote(const QString &pacote)
{
    TConjuntoDados dados(QStringLiteral("PacoteLinhas"));
    CriarCamposLinhasVersao(dados);
    // The columns must exist before the packet is loaded, and they are the same ones
    // PacoteLinhasFormula wrote.
    CarregarPacote(TPacoteDados::Ler(pacote), dados);
    QList<TItemFormula> linhas;
    for (int i = 0; i < dados.Quantidade(); ++i) {
        dados.IrPara(i);
        TItemFormula linha;
        // CODIGO is not read back: it is the same in every row of a packet, and the caller already
        // has it as TVersaoFormula::Codigo.
        linha.Referencial = dados.Valor(QStringLiteral("REF_FORMULA_ITEM")).toInt();
        linha.Ordem = dados.Valor(QStringLiteral("ORDEM")).toInt();
        linha.Resultado = dados.Valor(QStringLiteral("RESULTADO")).toString();
        linha.Expressao = dados.Valor(QStringLiteral("EXPRESSAO")).toString();
        linhas.append(linha);
    }
    // The sort must be stable because steps can repeat: rows with ORDEM 2, 1, 2 come out as 1,
    // then the first 2, then the second 2.
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const TItemFormula &a, const TItemFormula &b) { return a.Ordem < b.Ordem; });
    return linhas;
}

void CriarCamposLinhasVersao(TConjuntoDados &dados)
{
    dados.AdicionarCampo(NovoCampo(QStringLiteral("CODIGO"), QMetaType::Int, QStringLiteral("Código"), false));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("ORDEM"), QMetaType::Int, QStringLiteral("Passo")));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("RESULTADO"), QMetaType::QString, QStringLiteral("Resultado"), true, 40));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("EXPRESSAO"), QMetaType::QString, QStringLiteral("Expressão"), true, 255));
    dados.AdicionarCampo(NovoCampo(QStringLiteral("REF_FORMULA_ITEM"), QMetaType::Int, QStringLiteral("Chave"), false));
}

void MostrarLinhasVersao(const QList<TItemFormula> &linhas, int codigo, TConjuntoDados &dados)
{
    // The guard lives until the function returns, so it covers the whole fill and the move back to
    // the first row.
    const TControlesDesabilitados desabilitados(dados);
    dados.CriarDados();
    for (const TItemFormula &linha : linhas) {
        dados.Adicionar();
        dados.DefinirValor(QStringLiteral("CODIGO"), codigo);
        dados.DefinirValor(QStringLiteral("ORDEM"), linha.Ordem);
        dados.DefinirValor(QStringLiteral("RESULTADO"), linha.Resultado);
        dados.DefinirValor(QStringLiteral("EXPRESSAO"), linha.Expressao);
        dados.DefinirValor(QStringLiteral("REF_FORMULA_ITEM"), linha.Referencial);
        dados.Gravar();
    }
    // Appending leaves the last line current, so the data set goes back to the first one for
    // whoever shows it.
    dados.Primeiro();
}

QString TVersaoFormula::Descricao() const
{
    // The date comes last and is the first part lost to the cut. A 25-character name, version 7
    // and a 40-character user already make 25 + 3 + 1 + 3 + 40 = 72, so the date disappears and
    // the user loses two characters.
    const QString texto = NomeFormula + QStringLiteral(" - ") + QString::number(Versao) + QStringLiteral(" - ")
                        + Usuario + QStringLiteral(" - ")
                        + LocaleBrasil().toString(DataAlteracao, QStringLiteral("dd/MM/yyyy"));
    return texto.left(70);
}

QList<TVersaoFormula> VersoesDaFormula(int codigo)
{
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral(
        "SELECT FH.REF_FORMULA_HISTORICO, FH.REF_FORMULA_CALCULO, FH.NOME_FORMULA, FH.ID_USUARIO,\n"
        "U.NOME_COMPLETO AS USUARIO, FH.DATA_ALTERACAO, FH.VERSAO, FH.FORMULA\n"
        "FROM UVE_FORMULA_HISTORICO FH\n"
        "LEFT JOIN UVE_USUARIOS U ON (U.CODIGO_USUARIO = FH.ID_USUARIO)\n"
        "WHERE FH.REF_FORMULA_CALCULO = :CODIGO ORDER BY FH.VERSAO, FH.REF_FORMULA_HISTORICO"));
    c.Vincular(QStringLiteral("CODIGO"), codigo);
    c.Executar();
    QList<TVersaoFormula> versoes;
    while (c.Proximo()) {
        TVersaoFormula versao;
        // Values are read by position, so these indexes must follow the column order of the SELECT
        // above.
        versao.Referencial = c.Valor(0).toInt();
        versao.Codigo = c.Valor(1).toInt();
        versao.NomeFormula = c.Valor(2).toString().trimmed();
        versao.IdUsuario = c.Valor(3).toInt();
        versao.Usuario = c.Valor(4).toString().trimmed();
        versao.DataAlteracao = c.Valor(5).toDateTime();
        versao.Versao = c.Valor(6).toInt();
        versao.Formula = c.Valor(7).toString();
        versoes.append(versao);
    }
    return versoes;
}

void TGravaHistoricoLinhas::GravaHistoricoLinhas(int codigo, const QString &nome, const QList<TItemFormula> &linhas)
{
    // Inside an open transaction this is a unit of it: it is kept or undone
    // with the caller's work.
    TTransacao transacao(AliasPadrao);

    // Two clerks saving the same formula at once must not both take the
    // same number: the formula's header row is locked until the end.
    TConsulta trava(AliasPadrao);
    // This lock has to come before the MAX below; taken afterwards, two saves could both have read
    // the same highest number.
    trava.Preparar(QStringLiteral("SELECT CODIGO FROM UVE_FORMULAS_DE_CALCULO WHERE CODIGO = :CODIGO")
                   + TDialeto::DaConexao(AliasPadrao).TravaLinha());
    trava.Vincular(QStringLiteral("CODIGO"), codigo);
    trava.Executar();

    TConsulta maior(AliasPadrao);
    maior.Preparar(QStringLiteral("SELECT MAX(FH.VERSAO) AS VERSAO FROM UVE_FORMULA_HISTORICO FH\n"
                                  "WHERE (FH.REF_FORMULA_CALCULO = :CODIGO)"));
    maior.Vincular(QStringLiteral("CODIGO"), codigo);
    // With no version stored, MAX gives NULL, which toInt turns into 0, so the first version is 1;
    // after a highest of 4 the next is 5.
    const int versao = maior.ValorUnico().toInt() + 1;

    // The key comes from the table's trigger, as for every key of 0 or below.
    TConsulta incluir(AliasPadrao);
    incluir.Preparar(QStringLiteral(
        "INSERT INTO UVE_FORMULA_HISTORICO (REF_FORMULA_HISTORICO, REF_FORMULA_CALCULO, NOME_FORMULA, ID_USUARIO,\n"
        "DATA_ALTERACAO, VERSAO, FORMULA) VALUES (-1, :CODIGO, :NOME, :USUARIO, :DATA, :VERSAO, :FORMULA)"));
    incluir.Vincular(QStringLiteral("CODIGO"), codigo);
    // Only the first 25 characters are stored, so a longer name comes back shortened in the
    // version's description.
    incluir.Vincular(QStringLiteral("NOME"), nome.left(25));
    incluir.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    // The time is the start of the day, so versions saved on one date are told apart by VERSAO,
    // not by DATA_ALTERACAO.
    incluir.Vincular(QStringLiteral("DATA"), Info.Data.startOfDay());
    incluir.Vincular(QStringLiteral("VERSAO"), versao);
    incluir.Vincular(QStringLiteral("FORMULA"), PacoteLinhasFormula(codigo, linhas));
    incluir.Executar();
    transacao.Confirmar();
}
