/*
 * Lets a user browse tables and run free queries within his grants. Building the object fills two
 * lists, the permitted tables and those of the whole database, which the checks before a read rely
 * on. Table pages and free statements both run through a read-only executor and end in the
 * caller's data set. A free statement passes the query check, then the table check, then gets its
 * parameters, and only then runs. That run and the two methods that step through the history share
 * the list and its position.
 */
#include "ExploradorTabelas.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "Info.h"
#include "LeitorSQL.h"

namespace {

const QString explo_Titulo = QStringLiteral("QELM Explorer");

QString explo_TipoColuna(const QString &letra)
{
    if (letra == u"C") return QStringLiteral("Caracter");
    if (letra == u"D") return QStringLiteral("Data");
    if (letra == u"F") return QStringLiteral("Precisão");
    if (letra == u"I") return QStringLiteral("Inteiro - 32 bits");
    if (letra == u"O") return QStringLiteral("Imagem");
    if (letra == u"S") return QStringLiteral("Inteiro - 16 bits");
    if (letra == u"T") return QStringLiteral("Texto");
    return QString();
}

} // namespace

TExploradorTabelas::TExploradorTabelas(bool supervisor, bool podeExportar)
    : FSupervisor(supervisor)
    , FPodeExportar(podeExportar)
{
    // The lists are read once, here; grants changed later are seen only by an object built
    // afterwards.
    LerTabelas();
}

void TExploradorTabelas::LerTabelas()
{
    if (FSupervisor) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("Select TABELA from UVE_DESCRICAO_TABELAS Order by TABELA"));
        consulta.Executar();
        while (consulta.Proximo())
            FPermitidas << consulta.Valor(0).toString().trimmed().toUpper();
    } else {
        FPermitidas = TabelasLiberadas(AliasPadrao, Info.Codigo_Usuario);
    }
    // Needed besides the permitted list, to tell a table that is not granted from an ordinary word
    // of the statement.
    dbTableList(AliasPadrao, FTodas, QString());
    for (QString &nome : FTodas)
        nome = nome.trimmed().toUpper();
}

QString TExploradorTabelas::TabelaNaoAutorizada(const QString &sql) const
{
    if (FSupervisor)
        return QString();
    return TabelaNaoLiberada(sql, FPermitidas, FTodas);
}

bool TExploradorTabelas::CarregarDados(const QString &tabela, TConjuntoDados &dados, int limite) const
{
    const QString nome = tabela.trimmed().toUpper();
    // The name becomes part of the SQL text, as an identifier cannot be bound, so it must be in
    // the list first. A supervisor is refused too when the catalogue lacks the table.
    if (!FPermitidas.contains(nome))
        throw ESQLNaoPermitido(QStringLiteral("Pesquisa não Autorizada em ") + nome);
    TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
    executor.DefinirLimiteLinhas(limite);
    return executor.ExecutarEm(dados, QStringLiteral("Select * from ") + NomeSQL(nome)).Truncado;
}

bool TExploradorTabelas::CarregarMaisDados(const QString &tabela, TConjuntoDados &dados, int quantidade) const
{
    const QString nome = tabela.trimmed().toUpper();
    if (!FPermitidas.contains(nome))
        throw ESQLNaoPermitido(QStringLiteral("Pesquisa não Autorizada em ") + nome);
    if (!dados.Ativo() || quantidade <= 0)
        return false;
    // One row past the page tells whether more follow.
    TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
    executor.DefinirLimiteLinhas(quantidade);
    // With 200 rows held and a quantidade of 100 this asks for offset 200 and 101 rows; the limit
    // keeps 100, and Truncado tells whether the 101st came.
    const TResultadoSQL pagina = executor.Executar(
        QStringLiteral("Select * from %1 offset %2 rows fetch next %3 rows only")
            .arg(NomeSQL(nome))
            .arg(dados.Quantidade())
            .arg(quantidade + 1));
    // Adding rows moves the current one, so its position is kept and restored after the loop; a
    // negative value means there was none.
    const int linhaAtual = dados.Linha();
    const TControlesDesabilitados desabilitados(dados);
    for (const QVariantList &linha : pagina.Linhas) {
        dados.Adicionar();
        for (int coluna = 0; coluna < linha.size() && coluna < dados.Campos().size(); ++coluna)
            dados.DefinirValor(coluna, linha.at(coluna));
        dados.Gravar();
    }
    if (linhaAtual >= 0)
        dados.IrPara(linhaAtual);
    return pagina.Truncado;
}

QList<TExploradorTabelas::TColuna> TExploradorTabelas::Estrutura(const QString &tabela)
{
    QStringList linhas;
    dbFieldList(AliasPadrao, tabela.trimmed().toUpper(), linhas);
    QList<TColuna> colunas;
    for (const QString &linha : linhas) {
        // A line such as "NOME;C;40;TRUE" gives NOME, "Caracter", 40 and "Sim". Missing parts read
        // as empty, so a short line leaves the size null and yields "Não".
        const QStringList partes = linha.split(u';');
        TColuna coluna;
        coluna.Campo = partes.value(0);
        coluna.Tipo = explo_TipoColuna(partes.value(1));
        if (!partes.value(2).isEmpty())
            coluna.Tamanho = partes.value(2).toInt();
        coluna.Nulo = partes.value(3).toUpper() == u"TRUE" ? QStringLiteral("Sim") : QStringLiteral("Não");
        colunas << coluna;
    }
    return colunas;
}

bool TExploradorTabelas::Executar(const QString &texto, TConjuntoDados &resultado, const TPedirParametros &pedir)
{
    if (texto.trimmed().isEmpty())
        return false;
    // A refusal here is audited with the statement's first identifier; one over a table, further
    // down, is not. Neither enters the history.
    try {
        TExecutorSQL::ConferirConsulta(texto, TDialeto::DaConexao(AliasPadrao));
    } catch (const ESQLNaoPermitido &) {
        AuditarAcessoNoPrograma(QStringLiteral("UVE_USERS_SUPER"), QStringLiteral("Linha SQL não Autorizada: ")
                                                             + TExecutorSQL::Identificadores(texto).value(0));
        throw ERecusa(QStringLiteral("Executar Sentença"), QStringLiteral("Linha SQL não Autorizada."));
    }
    const QString tabela = TabelaNaoAutorizada(texto);
    if (!tabela.isEmpty())
        throw ERecusa(explo_Titulo, QStringLiteral("Pesquisa não Autorizada em ") + tabela);

    // The session's markers are bound; the clerk gives the rest.
    QHash<QString, QVariant> valores;
    QStringList pedidos;
    for (const QString &nome : TExecutorSQL::Parametros(texto)) {
        // Upper case serves the comparison only: the value is stored under the name as written, so
        // ":Competencia" is filled under "Competencia".
        const QString chave = nome.toUpper();
        if (chave == u"COMPETENCIA")
            valores.insert(nome, Info.Competencia);
        else if (chave == u"ANTERIOR")
            valores.insert(nome, Info.Competencia_Ant);
        else if (chave == u"SUPLEMENTAR")
            valores.insert(nome, Info.Suplementar);
        else
            pedidos << nome;
    }
    if (!pedidos.isEmpty() && pedir)
        pedir(pedidos, valores);

    bool linhas = false;
    try {
        TExecutorSQL executor(AliasPadrao, TModoSQL::SomenteLeitura);
        linhas = executor.ExecutarEm(resultado, texto, valores).TemResultado;
    } catch (const ESQLNaoPermitido &) {
        // The server reported something other than a query.
        AuditarAcessoNoPrograma(QStringLiteral("UVE_USERS_SUPER"), QStringLiteral("Linha SQL não Autorizada: ")
                                                             + TExecutorSQL::Identificadores(texto).value(0));
        throw ERecusa(QStringLiteral("Executar Sentença"), QStringLiteral("Linha SQL não Autorizada."));
    } catch (const EBancoDados &erro) {
        // The failed text stays in the history, to be mended.
        FHistorico << texto;
        FPosicao = FHistorico.size() - 1;
        throw ERecusa(QStringLiteral("ERRO"), QStringLiteral("Erro ao executar linha SQL\n") + erro.TextoServidor());
    }
    FHistorico << texto;
    // The position points at the text just run, so Anterior gives the one before it.
    FPosicao = FHistorico.size() - 1;
    return linhas;
}

QString TExploradorTabelas::Anterior()
{
    // At the first entry it stays there and returns it again; with an empty history value() gives
    // an empty text.
    if (!PodeVoltar())
        return FHistorico.value(FPosicao);
    --FPosicao;
    return FHistorico.at(FPosicao);
}

QString TExploradorTabelas::Posterior()
{
    if (!PodeAvancar())
        return QString();
    // With three entries the position may go from 2 to 3, one past the end, where value() returns
    // an empty text; Anterior then comes back to the last entry.
    ++FPosicao;
    return FHistorico.value(FPosicao);
}

void TExploradorTabelas::AuditarExportacao(const QString &arquivo)
{
    AuditarAcessoNoPrograma(QStringLiteral("UVE_EXPT_TABELA"), QStringLiteral("Qelm Explorer Dados; Criou arquivo ") + arquivo);
}
