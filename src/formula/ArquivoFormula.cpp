/*
 * Moves a formula to and from an exchange file. Export turns the header and lines into bytes and
 * writes them in one go; import reads and validates the file first, and only then writes header,
 * lines and history inside one transaction.
 */
#include "ArquivoFormula.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "TabelasModulo.h"
#include "TrocaFormula.h"

#include <QSaveFile>

#include <optional>

void ExportarArquivoFormula(const TCabecalhoFormula &cabecalho, const QList<TItemFormula> &linhas,
                            const QString &modulo, const QString &arquivo)
{
    QList<TLinhaTroca> registros;
    for (const TItemFormula &linha : linhas)
        registros.append({linha.Ordem, linha.Resultado, linha.Expressao});
    // A null type is passed as absent, which keeps it apart from a type 0.
    const std::optional<int> tipoCarne
        = cabecalho.TipoCarne.isNull() ? std::nullopt : std::optional<int>(cabecalho.TipoCarne.toInt());
    // Built in memory before the file is touched, so an exception here leaves an existing file as
    // it was.
    const QByteArray conteudo = TrocaFormula_Gerar(modulo, cabecalho.Tipo, cabecalho.Tabela, tipoCarne, registros);

    GravarArquivoInteiro(arquivo, conteudo);
}

int ImportarArquivoFormula(const QString &arquivo)
{
    const TFormulaTroca formula = TrocaFormula_Ler(
        LerArquivoExterno(arquivo, TrocaFormula_TamanhoMaximo, QStringLiteral("arquivos de fórmula")));
    // Only the name of the file counts, never its folder.
    const QString nome = TrocaFormula_NomeDoArquivo(arquivo);
    // Looked up before the validation so that this condition is judged along with the others.
    const bool jaCadastrada = TrocaFormula_JaCadastrada(Info.Modulo, nome, Info.Competencia);
    TrocaFormula_Validar(formula, nome, Info.Modulo, jaCadastrada, isTributario(Info.Modulo));

    TTransacao transacao(AliasPadrao);
    TCabecalhoFormula cabecalho;
    cabecalho.Modulo = Info.Modulo;
    cabecalho.Nome = nome;
    cabecalho.Tipo = formula.Tipo;
    cabecalho.Tabela = formula.Tabela;
    // A negative type means the file has none, so the header's field stays null.
    if (formula.TipoCarne >= 0)
        cabecalho.TipoCarne = formula.TipoCarne;
    // Must precede the lines, which are stored under cabecalho.Codigo.
    FormulasCalculo::Incluir(cabecalho);

    // Keys of 0 or below are given by the table's trigger.
    TConsulta incluir(AliasPadrao);
    incluir.Preparar(QStringLiteral("INSERT INTO UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO)\n"
                                    "VALUES (-1, :CODIGO, :ORDEM, :RESULTADO, :EXPRESSAO)"));
    for (const TLinhaTroca &linha : formula.Linhas) {
        incluir.Vincular(QStringLiteral("CODIGO"), cabecalho.Codigo);
        incluir.Vincular(QStringLiteral("ORDEM"), linha.Ordem);
        incluir.Vincular(QStringLiteral("RESULTADO"), linha.Resultado);
        incluir.Vincular(QStringLiteral("EXPRESSAO"), linha.Expressao);
        incluir.Executar();
    }
    // The lines are read back from the table, so the history gets them as stored, with the keys
    // given by the trigger.
    TLinhasFormula linhas;
    linhas.Abrir(cabecalho.Codigo);
    HistoricoLinhas()->GravaHistoricoLinhas(cabecalho.Codigo, nome, linhas.Linhas());
    transacao.Confirmar();
    return cabecalho.Codigo;
}
