/*
 * Runs one layout from the stored steps to the finished file, as a straight sequence inside one
 * transaction. The main query supplies the register rows and the detail query is reopened for each
 * row that runs. Both data sets, plus an in-memory one, are registered with the engine's parser,
 * so the interpreter's compiled steps read whatever row the cursors stand on. Header, detail and
 * trailer passes collect lines in the interpreter; the counters, log and file are taken from it at
 * the end. The order matters: open the queries, prepare the engine, register the data sets, set
 * the parameters, then compile.
 */
#include "GeracaoRemessa.h"

#include "Configuracao.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "ExecucaoLote.h"
#include "FontesRemessa.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "InterpretadorRemessa.h"
#include "MotorRemessa.h"
#include "ParametrosRemessa.h"
#include "TravaNomeada.h"
#include "Win1252.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTime>

#include <memory>

namespace {

const QString geracao_Atencao = QStringLiteral("Atenção!!!");

// The main query, opened; a sort the database refuses is dropped.
std::unique_ptr<TConjuntoDados> geracao_Principal(const TFonteRemessa &fonte, const TOpcoesGeracaoRemessa &opcoes,
                                                  const TLayoutRemessa &layout)
{
    auto principal = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Principal"));
    principal->DefinirConexao(AliasPadrao);
    // A sort chosen in the grid wins over the layout's own field. Both may be blank, and then the
    // query carries no sort at all.
    const QString ordem = opcoes.OrdemGrade.trimmed().isEmpty() ? layout.OrdemClassificacao.trimmed() : opcoes.OrdemGrade;
    QString sql;
    try {
        sql = SQLPrincipalRemessa(fonte, opcoes.FiltroCadastro, ordem);
    } catch (const ENomeSQLInvalido &) {
        // An account number as the sort field orders nothing.
        sql = SQLPrincipalRemessa(fonte, opcoes.FiltroCadastro, QString());
    }
    principal->DefinirSQL(sql);
    try {
        // The first attempt runs through ExecutarIsolado because a refused sort is not the end of
        // the run: the second attempt below uses the same connection inside the caller's open
        // transaction.
        ExecutarIsolado(AliasPadrao, [&] { principal->Abrir(); });
    } catch (const EBancoDados &) {
        // With no sort asked for, the failure has another cause and dropping the sort cannot cure
        // it, so the error goes on to the caller.
        if (ordem.isEmpty())
            throw;
        principal->Fechar();
        principal->DefinirSQL(SQLPrincipalRemessa(fonte, opcoes.FiltroCadastro, QString()));
        principal->Abrir();
    }
    return principal;
}

// Builds the data set the steps reach as "CH". It has no query behind it: its two fields are
// declared by hand and CriarDados makes it usable, starting without rows.
std::unique_ptr<TConjuntoDados> geracao_Temporaria()
{
    auto temporaria = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Temporaria"));
    TCampo referencial;
    referencial.Nome = QStringLiteral("Referencial");
    referencial.Tipo = QMetaType::Int;
    temporaria->AdicionarCampo(referencial);
    TCampo chave;
    chave.Nome = QStringLiteral("Chave");
    temporaria->AdicionarCampo(chave);
    temporaria->CriarDados();
    return temporaria;
}

// The two totals appear even when zero, while the error and skipped lines appear when above zero.
// Lines are parted by a bare CR because the text goes to a message, not to a file.
QString geracao_Resumo(const TResultadoGeracaoRemessa &r)
{
    QString texto = QStringLiteral("Total de registros processados: %1\rTotal de registros gravados: %2\r")
                        .arg(r.Processados)
                        .arg(r.Gravados);
    if (r.ComErro > 0)
        texto += QStringLiteral("Total de registros com erro: %1\r").arg(r.ComErro);
    if (r.NaoProcessados > 0)
        texto += QStringLiteral("Total de registros não processados por incompatibilidade com o tipo do arquivo: %1\r")
                     .arg(r.NaoProcessados);
    return texto;
}

// Encodes the log as the remittance itself is encoded: Windows-1252, with CR LF after the last
// line too. An empty list gives empty content.
QByteArray geracao_Texto(const QStringList &linhas)
{
    QByteArray conteudo;
    for (const QString &linha : linhas)
        conteudo += ParaWin1252(linha) + "\r\n";
    return conteudo;
}

} // namespace

TGeracaoRemessa::TGeracaoRemessa(TMotorRemessa &motor, IControleProgresso *progresso)
    : FMotor(motor)
    , FProgresso(progresso)
{
}

// The name is built from the layout number, for example "REMESSA:12" for layout 12, so runs of
// different layouts do not block each other.
QString TGeracaoRemessa::Trava(int layout)
{
    return QStringLiteral("REMESSA:%1").arg(layout);
}

TResultadoGeracaoRemessa TGeracaoRemessa::Gerar(int numero, const QList<TItemRemessa> &parametros,
                                                const TOpcoesGeracaoRemessa &opcoes)
{
    QElapsedTimer relogio;
    relogio.start();
    TResultadoGeracaoRemessa resultado;

    TTransacao transacao(AliasPadrao);
    if (!TentarTravarNome(AliasPadrao, Trava(numero)))
        throw ERecusa(geracao_Atencao, AvisoEmUso);

    // Read under the lock: the NSA another station stored is the one seen.
    const TLayoutRemessa layout = TCadastroRemessa::Layout(numero);
    const TFonteRemessa fonte = FonteRemessa(layout.TipoArquivo);
    // The engine is prepared with the parameter rows followed by the steps, while the interpreter
    // later receives the steps alone: parameters provide values and are not run as lines.
    QList<TItemRemessa> todos = TCadastroRemessa::Parametros(numero);
    const QList<TItemRemessa> passos = TCadastroRemessa::Passos(numero);
    todos.append(passos);

    std::unique_ptr<TConjuntoDados> principal = geracao_Principal(fonte, opcoes, layout);
    auto detalhe = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Detalhe"));
    detalhe->DefinirConexao(AliasPadrao);
    detalhe->DefinirSQL(SQLDetalheRemessa(fonte, opcoes.FiltroParcelas));
    std::unique_ptr<TConjuntoDados> temporaria = geracao_Temporaria();

    // The detail query open before the steps compile: they name its fields.
    principal->Primeiro();
    // With no register row the parameter is 0, so the detail query can still be opened and its
    // fields are known when the steps compile.
    detalhe->DefinirParametro(QStringLiteral("REFERENCIAL"),
                              principal->Vazio() ? QVariant(0) : principal->Valor(QStringLiteral("REFERENCIAL")));
    detalhe->Abrir();

    FMotor.Preparar(layout, todos);
    TMathParser &parser = FMotor.Avaliador();
    parser.RegisterUserDataSet(FMotor.Sigla(), principal.get());
    parser.RegisterUserDataSet(QStringLiteral("CA"), detalhe.get());
    parser.RegisterUserDataSet(QStringLiteral("CH"), temporaria.get());
    // Takes the data sets out of the parser on every way out, exceptions included. It is declared
    // after the three data sets, so its destructor runs before theirs and the parser, which
    // outlives this run, keeps no pointer to a destroyed object.
    struct TRetirarDados {
        TMathParser &Parser;
        QString Sigla;
        ~TRetirarDados()
        {
            Parser.RegisterUserDataSet(Sigla, nullptr);
            Parser.RegisterUserDataSet(QStringLiteral("CA"), nullptr);
            Parser.RegisterUserDataSet(QStringLiteral("CH"), nullptr);
        }
    } retirar{parser, FMotor.Sigla()};

    // The typed values are set after Preparar, which received the stored parameter rows, and
    // before the steps compile. A row without a result name has no variable to fill and is passed
    // over.
    for (const TItemRemessa &parametro : parametros)
        if (parametro.Parametro && !parametro.Resulta.trimmed().isEmpty())
            parser.SetVar(parametro.Resulta.trimmed(), ValorParametro(parametro));

    TInterpretadorRemessa interpretador(FMotor, passos);
    interpretador.LimparPilha();
    // The number is taken before any step runs, and this same value is stored in the layout at the
    // end.
    resultado.NSA = FMotor.NSA();

    QStringList naoProcessados;
    // The header pass runs even with no register row. The key is set first, so that an error in
    // the header is logged with the first row's key, or with a blank one when there is none.
    principal->Primeiro();
    if (!principal->Vazio())
        interpretador.DefinirReferencial(principal->Valor(QStringLiteral("REFERENCIAL")).toString());
    interpretador.Imprime_Banda(QStringLiteral("AC"), true);

    TExecucaoLote lote(AliasPadrao, FProgresso);
    // A refusal here is an exception leaving the row's function, such as a failed query. Errors
    // inside a step do not get that far, because Imprime_Banda catches and logs them.
    lote.PararNaPrimeiraRecusa(true);
    const int linhas = principal->Quantidade();
    const auto nome = [&](int indice) {
        principal->IrPara(indice);
        return QStringLiteral("Referencial = ") + principal->Valor(QStringLiteral("REFERENCIAL")).toString();
    };
    const TResultadoLote fim = lote.Executar(linhas, QStringLiteral("Aguarde"), nome, [&](int indice) {
        // The row is positioned again by index, since the naming function above moves the same
        // cursor.
        principal->IrPara(indice);
        const QVariant referencial = principal->Valor(QStringLiteral("REFERENCIAL"));
        // The same object is closed and reopened with the new key, so the pointer registered as
        // "CA" stays good for the compiled steps.
        detalhe->Fechar();
        detalhe->DefinirParametro(QStringLiteral("REFERENCIAL"), referencial);
        detalhe->Abrir();
        ++resultado.Processados;
        // A row without instalments counts in both Processados and NaoProcessados, and no detail
        // step runs for it.
        if (detalhe->Vazio()) {
            naoProcessados.append(QStringLiteral("Referencial: ") + referencial.toString());
            return;
        }
        interpretador.DefinirReferencial(referencial.toString());
        QString coletado;
        bool erro = false;
        for (detalhe->Primeiro(); !detalhe->Fim(); detalhe->Proximo()) {
            // Texts handed back by successive instalments are joined by CR. Three instalments that
            // hand back nothing leave two CRs, which trim to empty, so no blank line reaches the
            // file.
            if (detalhe->Linha() > 0)
                coletado += u'\r';
            coletado += interpretador.Imprime_Banda(QStringLiteral("DT"), false);
            // The first failing instalment ends its row: later instalments are not tried and the
            // collected text is dropped. The run then goes on to the next row.
            if (interpretador.ErroNoPasse()) {
                erro = true;
                break;
            }
        }
        if (!erro && !coletado.trimmed().isEmpty())
            interpretador.Escrever(coletado);
    });
    if (fim.Recusados > 0) {
        transacao.Desfazer();
        resultado.Erro = lote.Recusas().first().Motivo;
        resultado.Mensagem = resultado.Erro;
        return resultado;
    }
    if (fim.Interrompido) {
        transacao.Desfazer();
        resultado.Cancelada = true;
        resultado.Mensagem = QStringLiteral("Operação cancelada pelo usuário!");
        return resultado;
    }

    // The trailer steps read the main data set too, so the cursor is left on its last row before
    // they run.
    principal->Ultimo();
    interpretador.Imprime_Banda(QStringLiteral("AR"), true);

    // The stored parameter values are blanked in the same transaction, so they are cleared if the
    // run is confirmed and kept if it is undone.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update UVE_ARQUIVO_REMESSA_ITENS set EXPRESSAO = '' "
                               "where (CODIGO_ARQUIVO = :ARQUIVO) and (PARAMETRO = 'S')"),
                {{QStringLiteral("ARQUIVO"), numero}});
    TConsulta nsa(AliasPadrao);
    nsa.Preparar(QStringLiteral("update UVE_ARQUIVO_REMESSA set NSA = :NSA where NUM_CONVENIO = :ARQUIVO"));
    nsa.Vincular(QStringLiteral("NSA"), resultado.NSA);
    nsa.Vincular(QStringLiteral("ARQUIVO"), numero);
    nsa.ExecutarUmaLinha();

    resultado.Gravados = interpretador.DetalhesGravados();
    // This counts passes that failed. A register row adds at most one, since it stops at its first
    // error, and a failed header or trailer pass adds one as well.
    resultado.ComErro = interpretador.Erros();
    resultado.NaoProcessados = int(naoProcessados.size());
    if (resultado.ComErro > 0) {
        resultado.Log.append(QStringLiteral("REGISTROS COM ERRO****************"));
        resultado.Log.append(interpretador.LogErro());
    }
    if (resultado.NaoProcessados > 0) {
        resultado.Log.append(QString());
        resultado.Log.append(QStringLiteral("REGISTROS NÃO CALCULADOS**********"));
        resultado.Log.append(naoProcessados);
    }
    if (!resultado.Log.isEmpty()) {
        // The program's folder may be read-only: the log goes to the
        // module's folder of the data folder.
        const QString pasta = opcoes.PastaLog.isEmpty() ? PastaConfiguracoesModulo() : opcoes.PastaLog;
        resultado.ArquivoLog = QDir(pasta).filePath(
            NomeArquivoSeguro(QStringLiteral("Log do aqruivo remessa ") + layout.Nome + QStringLiteral(".txt")));
    }

    // The file is written now and takes its place with the commit: a path
    // that cannot be written undoes the run, and NSA keeps its value.
    GravarArquivoComUnidade(transacao, opcoes.Arquivo, interpretador.Conteudo());
    const QByteArray log = geracao_Texto(resultado.Log);
    // The log waits for the commit, so an undone run writes none. The function keeps its own
    // copies of the path and the content.
    transacao.AposConfirmar([arquivoLog = resultado.ArquivoLog, log] {
        if (!arquivoLog.isEmpty()) {
            QDir().mkpath(QFileInfo(arquivoLog).absolutePath());
            GravarArquivoInteiro(arquivoLog, log);
        }
    });
    transacao.Confirmar();

    resultado.Resumo = geracao_Resumo(resultado);
    // The elapsed milliseconds are added to midnight to be formatted as a clock: 65000 ms gives
    // "00:01:05". The clock wraps at 24 hours.
    resultado.Mensagem = QStringLiteral("Processo concluído com sucesso em ")
        + QTime(0, 0).addMSecs(int(relogio.elapsed())).toString(QStringLiteral("hh:mm:ss")) + u'\r' + resultado.Resumo;
    return resultado;
}
