/*
 * Moves the references to a list of absorbed persons onto one principal person, table by table,
 * inside one transaction. LoadFromDataSet must have filled the list and the occurrence must be set
 * before Unificar runs. Unificar prepares the principal's taxpayer row, runs the module passes and
 * finally records and marks the absorbed persons. Most passes go through Mover, which writes
 * memory rows where a memory table is named and then updates the column. Database errors of the
 * updates and memory inserts gather in FLog so that one run can report several, and a single entry
 * there makes Unificar undo everything.
 */
#include "UnificacaoPessoa.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ControleProgresso.h"
#include "Excecoes.h"
#include "Info.h"

namespace {

const QString unf_Atualizando = QStringLiteral("Atualizando Tabela ");

// Quotes inside the text are not doubled. In SQL this wraps only ids turned into text; names and
// other free text go through it for messages.
QString unf_Aspas(const QString &texto)
{
    return u'\'' + texto + u'\'';
}

// A person is never absorbed into itself.
QString unf_PrincipalAbsorvido(int idPessoaPrincipal)
{
    return QStringLiteral("A Pessoa Principal (Código %1) não pode estar entre as Pessoas Selecionadas para a "
                          "Unificação com o Cadastro Principal")
        .arg(idPessoaPrincipal);
}

} // namespace

TUnificacaoPessoa::TUnificacaoPessoa(int idPessoaPrincipal, const QDateTime &dataUnificacao)
    : FIDPessoaPrincipal(idPessoaPrincipal)
    , FDataUnificacao(dataUnificacao)
{
}

// Appends to what is already loaded, so a second call adds to the first. Ids and occurrence lines
// grow together, one of each per person.
void TUnificacaoPessoa::LoadFromDataSet(const QList<TPessoaUnificada> &pessoas)
{
    for (const TPessoaUnificada &pessoa : pessoas) {
        FIDsOrigem << pessoa.IDPessoa;
        FTextoOcorrencia << QStringLiteral("Código da Pessoa: ") + unf_Aspas(QString::number(pessoa.IDPessoa))
                                + QStringLiteral(" Nome / Razão Social: ") + unf_Aspas(pessoa.NomeRazao);
    }
}

// Starts with a line break so that it can follow other text, then gives one line per loaded
// person, each closed by CR LF.
QString TUnificacaoPessoa::GetTextoOcorrencia() const
{
    QString texto = QStringLiteral("\r\nPessoas Unificadas: \r\n");
    for (const QString &linha : FTextoOcorrencia)
        texto += linha + QStringLiteral("\r\n");
    return texto;
}

// Gives the inside of an SQL "in (...)": ids 12 and 15 become '12','15'. The quotes let the same
// list be compared with number and text columns. At least one person must be loaded, since an
// empty list gives empty text.
QString TUnificacaoPessoa::ListaPessoas() const
{
    QStringList lista;
    for (const int id : FIDsOrigem)
        lista << unf_Aspas(QString::number(id));
    return lista.join(u',');
}

// The progress window is optional; without one the run goes on silently.
void TUnificacaoPessoa::Progresso(const QString &tabela)
{
    if (FProgresso)
        FProgresso->UpdateProgress(unf_Atualizando + unf_Aspas(tabela));
}

// The passes use this to skip tables or columns that the database does not have.
bool TUnificacaoPessoa::TemColuna(const QString &tabela, const QString &coluna) const
{
    return ExisteTabela(AliasPadrao, tabela) && ExisteCampo(AliasPadrao, tabela, coluna);
}

// Lets a caller find out beforehand what Unificar would refuse with the same text; an empty result
// means the principal is not among the persons.
QString TUnificacaoPessoa::RecusaPrincipalAbsorvido(int idPessoaPrincipal, const QList<TPessoaUnificada> &pessoas)
{
    for (const TPessoaUnificada &pessoa : pessoas)
        if (pessoa.IDPessoa == idPessoaPrincipal)
            return unf_PrincipalAbsorvido(idPessoaPrincipal);
    return QString();
}

bool TUnificacaoPessoa::Unificar()
{
    // The run must own the outermost transaction, because confirming or undoing that one settles
    // all passes together. This refusal and the next two are thrown outside the try, so they reach
    // the caller before any row is touched and leave the occurrence in place.
    if (TransacaoAberta(AliasPadrao))
        throw EAbortado(QStringLiteral("Transação inválida para o processo"));
    // The occurrence id is written to the unification log and is what ExcluirOcorrencia deletes
    // by, so 0 will not do.
    if (FRefOcorrencia == 0)
        throw EAbortado(QStringLiteral("Ocorrência não definida para o processo"));
    // A principal in the list would be marked as absorbed by InsereContribuinteUnificacao at the
    // end.
    if (FIDsOrigem.contains(FIDPessoaPrincipal))
        throw EAbortado(unf_PrincipalAbsorvido(FIDPessoaPrincipal));
    // An empty log is the sign of success below, so entries of an earlier run would force a
    // rollback.
    FLog.clear();
    const auto fecharProgresso = [this] {
        if (FProgresso)
            FProgresso->EndProgress();
    };
    try {
        TTransacao transacao(AliasPadrao);
        if (FProgresso)
            FProgresso->InitProgress(48, QStringLiteral("Unificação de Pessoas"), false);
        InsereContribuintePessoaPrincipal();
        UnificaDAV();
        UnificaBLQ();
        UnificaYOTZ();
        UnificaKOLT();
        UnificaWEXL();
        UnificaVASK();
        UnificaIPTU();
        UnificaPONF();
        UnificaZOC();
        // Runs even when passes have logged errors; what it writes is then undone with the rest.
        InsereContribuinteUnificacao();
        fecharProgresso();
        // One entry is enough to fail the run, be it a failed update, a failed memory row or a
        // duplicate business.
        if (FLog.isEmpty()) {
            transacao.Confirmar();
            return true;
        }
        transacao.Desfazer();
    } catch (const EKoltErro &) {
        // An unexpected failure ends the run at once, rolled back (the
        // guard's end), without a message of its own.
        fecharProgresso();
        // The transaction guard was destroyed when the exception left the try block, so this
        // delete comes after the rollback and is not undone by it.
        ExcluirOcorrencia();
        return false;
    }
    ExcluirOcorrencia();
    return false;
}

void TUnificacaoPessoa::ExcluirOcorrencia()
{
    // After the rollback, in a statement of its own: the occurrence was
    // recorded before the run and must not outlive a unification that did
    // not happen.
    try {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("delete from UVE_OCORRENCIAS where REFERENCIAL = :REFOCORRENCIA"));
        consulta.Vincular(QStringLiteral("REFOCORRENCIA"), FRefOcorrencia);
        consulta.Executar();
    } catch (const EKoltErro &) {
        // The run already answers "not done"; a row that could not be
        // deleted stays for the clerk to inactivate.
    }
}

// ---- Taxpayer rows

void TUnificacaoPessoa::InsereContribuintePessoaPrincipal()
{
    Progresso(QStringLiteral("Unificação de Contribuintes"));
    TConsulta consulta(AliasPadrao);
    // Looks for a taxpayer among the principal and the absorbed persons alike: principal 7 with 12
    // and 15 searches in ('7','12','15').
    consulta.Preparar(QStringLiteral("select C.ID_PESSOA from NAQ_CONTRIBUINTE C where C.ID_PESSOA in (")
                      + unf_Aspas(QString::number(FIDPessoaPrincipal)) + u',' + ListaPessoas() + u')');
    consulta.Executar();
    if (!consulta.Proximo())
        return;   // none of them is a taxpayer: the principal does not become one
    TConsulta principal(AliasPadrao);
    // Matching on ID_PESSOA sets an existing row to ATIVO 1, which also reactivates an inactive
    // principal, and inserts a row when there is none.
    principal.Preparar(QStringLiteral("$$update_or_insert(into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO) values (:ID_PESSOA, 1)"
                                      " matching (ID_PESSOA))$$"));
    principal.Vincular(QStringLiteral("ID_PESSOA"), FIDPessoaPrincipal);
    principal.Executar();
}

// Errors are not caught here: unlike those of the update passes, they leave for Unificar and end
// the run instead of going to FLog.
void TUnificacaoPessoa::InsereContribuinteUnificacao()
{
    Progresso(QStringLiteral("Unificação de Contribuintes"));
    // Written by position: the table belongs to another module, whose
    // names of the last three columns may differ.
    TConsulta log(AliasPadrao);
    // The selected values must keep the column order of the table: principal, absorbed person,
    // date, user, occurrence. The casts give the parameters a type, which a server cannot infer
    // from a select list. As the rows come from ROJ_PESSOA, an id loaded twice is still logged
    // once.
    log.Preparar(QStringLiteral("insert into NAQ_CONTRIBUINTE_UNIFICACAO select cast(:IDPESSOAPRINCIPAL as integer),"
                                " PES.ID_PESSOA, cast(:DTUNIFICACAO as timestamp), cast(:CODUSUARIO as integer),"
                                " cast(:IDOCORRENCIA as integer) from ROJ_PESSOA PES where PES.ID_PESSOA in (")
                 + ListaPessoas() + u')');
    log.Vincular(QStringLiteral("IDPESSOAPRINCIPAL"), FIDPessoaPrincipal);
    log.Vincular(QStringLiteral("DTUNIFICACAO"), FDataUnificacao);
    log.Vincular(QStringLiteral("CODUSUARIO"), Info.Codigo_Usuario);
    log.Vincular(QStringLiteral("IDOCORRENCIA"), FRefOcorrencia);
    log.Executar();
    TConsulta absorvidos(AliasPadrao);
    // The absorbed taxpayers keep their rows; ATIVO 3 sets them apart from the value 1 given to
    // the principal.
    absorvidos.Preparar(QStringLiteral("update NAQ_CONTRIBUINTE set ATIVO = 3 where ID_PESSOA in (") + ListaPessoas()
                        + u')');
    absorvidos.Executar();
}

// ---- Passes

void TUnificacaoPessoa::Mover(const QString &tabela, const QString &coluna, const QString &tabelaMemoria,
                              const QString &chave, bool somenteZOC)
{
    // The memory must come before the update: it finds its rows by the absorbed ids, which the
    // update replaces. Without a memory table the update runs alone.
    if (!tabelaMemoria.isEmpty())
        GeraMemoriaTrocaPessoa(tabela, tabelaMemoria, coluna, chave, somenteZOC);
    AtualizaIDPessoa(tabela, coluna, true, somenteZOC);
}

void TUnificacaoPessoa::AtualizaIDPessoa(const QString &tabela, const QString &coluna, bool progresso,
                                         bool somenteZOC)
{
    // A caller that has already announced the table passes false, so that the step is not counted
    // twice.
    if (progresso)
        Progresso(tabela);
    if (!TemColuna(tabela, coluna))
        return;
    try {
        // A unit of its own: a failed pass is undone alone and the run goes
        // on to log the others (on PostgreSQL a failed statement would
        // otherwise spoil the whole transaction).
        TTransacao passo(AliasPadrao);
        TConsulta consulta(AliasPadrao);
        // The ids to replace and the new one are both given as text, so one statement form serves
        // the different columns. somenteZOC narrows the update to rows with D001 = 'ZOC' and
        // therefore needs a table that has that column.
        consulta.Preparar(QStringLiteral("update ") + NomeSQL(tabela) + QStringLiteral(" set ") + NomeSQL(coluna)
                          + QStringLiteral(" = :IDDESTINO where ") + coluna + QStringLiteral(" in (") + ListaPessoas()
                          + u')' + (somenteZOC ? QStringLiteral(" and D001 = 'ZOC'") : QString()));
        consulta.Vincular(QStringLiteral("IDDESTINO"), QString::number(FIDPessoaPrincipal));
        consulta.Executar();
        // Confirms this pass alone; the outer transaction in Unificar still decides whether it
        // lasts.
        passo.Confirmar();
    } catch (const EBancoDados &e) {
        // An empty line separates this entry from the one before; the first entry gets none.
        if (!FLog.isEmpty())
            FLog << QString();
        FLog << QStringLiteral("-> Erro na Tabela ") + unf_Aspas(tabela) + QStringLiteral(" com o campo ")
                    + unf_Aspas(coluna);
        FLog << QStringLiteral("Erro Encontrado: ") + unf_Aspas(e.Mensagem());
    }
}

// Records each pending change of one column as a row of the memory table. With principal 7, a row
// with key 40 whose D011 holds 12 gives CAMPO_CHAVE 40, CAMPO D011, CONTEUDO_MODIFICADO 12 and
// VALOR_ATUAL 7. It must use the same somenteZOC as the update that follows, or the memory would
// not match the rows changed.
void TUnificacaoPessoa::GeraMemoriaTrocaPessoa(const QString &tabela, const QString &tabelaMemoria,
                                               const QString &coluna, const QString &chave, bool somenteZOC)
{
    Progresso(tabelaMemoria);
    if (!TemColuna(tabela, coluna))
        return;
    // A failure of this selection is unexpected: it ends the run.
    TConsulta linhas(AliasPadrao);
    linhas.Preparar(QStringLiteral("select distinct ") + NomeSQL(chave) + u',' + NomeSQL(coluna)
                    + QStringLiteral(" from ") + NomeSQL(tabela) + QStringLiteral(" where (") + coluna
                    + QStringLiteral(" in (") + ListaPessoas() + QStringLiteral("))")
                    + (somenteZOC ? QStringLiteral(" and D001 = 'ZOC'") : QString()));
    linhas.Executar();
    const QString sqlMemoria = QStringLiteral("insert into ") + NomeSQL(tabelaMemoria)
                               + QStringLiteral(" (CAMPO_CHAVE, CAMPO, DATA, USUARIO, CONTEUDO_MODIFICADO, VALOR_ATUAL)"
                                                " values (:CAMPO_CHAVE, :CAMPO, :DATA, :USUARIO, :CONTEUDO_MODIFICADO,"
                                                " :VALOR_ATUAL)");
    while (linhas.Proximo()) {
        try {
            // Each memory row is a unit of its own, so a failed insert is undone alone and the
            // loop goes on with the next row.
            TTransacao linha(AliasPadrao);
            TConsulta memoria(AliasPadrao);
            memoria.Preparar(sqlMemoria);
            memoria.Vincular(QStringLiteral("CAMPO_CHAVE"), TextoDoCampo(linhas.Valor(0)));
            memoria.Vincular(QStringLiteral("CAMPO"), coluna);
            memoria.Vincular(QStringLiteral("DATA"), FDataUnificacao);
            memoria.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
            memoria.Vincular(QStringLiteral("CONTEUDO_MODIFICADO"), TextoDoCampo(linhas.Valor(1)).trimmed());
            memoria.Vincular(QStringLiteral("VALOR_ATUAL"), QString::number(FIDPessoaPrincipal));
            memoria.Executar();
            linha.Confirmar();
        } catch (const EBancoDados &) {
            // Added once per failed row, so the same text may appear several times in the log.
            FLog << QStringLiteral("Erro com a Tabela de Memória ") + unf_Aspas(tabelaMemoria)
                        + QStringLiteral(" com a atualização do campo ") + unf_Aspas(coluna);
        }
    }
}

// ---- Modules, in the order the suite processes them

void TUnificacaoPessoa::UnificaDAV()
{
    Mover(QStringLiteral("DAV_CARNES"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("DAV_PERPETUAS"), QStringLiteral("ID_PROPRIETARIO"));
    Mover(QStringLiteral("DAV_REQUERENTES"), QStringLiteral("ID_PESSOA"));
}

void TUnificacaoPessoa::UnificaBLQ()
{
    Mover(QStringLiteral("BLQ_CARNES"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("BLQ_CADASTRO"), QStringLiteral("M002"), QStringLiteral("BLQ_CADASTRO_M"), QStringLiteral("M000"));
}

void TUnificacaoPessoa::UnificaYOTZ()
{
    Mover(QStringLiteral("YOT_NOTIFICACOES"), QStringLiteral("ID_PROPRIETARIO"));
}

void TUnificacaoPessoa::UnificaKOLT()
{
    const QString divida = QStringLiteral("KOLT_LDIVIDA");
    const QString memoria = QStringLiteral("KOLT_LDIVIDA_M");
    const QString chave = QStringLiteral("D000");
    Mover(QStringLiteral("KOLT_CARNES"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("KOLT_PETICAO"), QStringLiteral("DEVEDOR"));
    // The person columns of this table are moved one by one. A debt that names absorbed persons in
    // two of them gets two memory rows under the same key, told apart by CAMPO.
    Mover(divida, QStringLiteral("D011"), memoria, chave);
    // D019 holds a person only on the debts of public prices.
    Mover(divida, QStringLiteral("D019"), memoria, chave, true);
    Mover(divida, QStringLiteral("D066"), memoria, chave);
    Mover(divida, QStringLiteral("D067"), memoria, chave);
}

void TUnificacaoPessoa::UnificaWEXL()
{
    Mover(QStringLiteral("WEXL_CARNES"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("WEXL_MULTAS"), QStringLiteral("ID_PESSOA"));
}

void TUnificacaoPessoa::UnificaVASK()
{
    Mover(QStringLiteral("PRO_CADASTRO"), QStringLiteral("REF_PESSOA"));
}

void TUnificacaoPessoa::UnificaIPTU()
{
    const QString imoveis = QStringLiteral("DRYX_IMOVEIS");
    const QString memoria = QStringLiteral("DRYX_IMOVEIS_M");
    const QString chave = QStringLiteral("REFERENCIAL");
    Mover(QStringLiteral("IPTU_CARNES"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("IPTU_CARNES_HISTORICO"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("IPTU_REVISOES_CARNES"), QStringLiteral("DEVEDOR"));
    // Both person columns of the property share one memory table and key; CAMPO tells which of
    // them changed.
    Mover(imoveis, QStringLiteral("I001"), memoria, chave);
    Mover(imoveis, QStringLiteral("I011"), memoria, chave);
    Mover(QStringLiteral("IPTU_DADOS_ANUAIS"), QStringLiteral("I001"));
    Mover(QStringLiteral("IPTU_DADOS_ANUAIS"), QStringLiteral("I011"));
    Mover(QStringLiteral("DRYX_SOCIOS"), QStringLiteral("CODIGO_SOCIO"));
}

void TUnificacaoPessoa::UnificaPONF()
{
    Mover(QStringLiteral("PONF_CARNES"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("DRYX_MOBILIARIO"), QStringLiteral("M012"), QStringLiteral("DRYX_MOBILIARIO_M"),
          QStringLiteral("REFERENCIAL"));
    // M001 has its own method because moving it may create duplicate businesses. The column is
    // tested first because the conflict query there names it directly, and a failure of that query
    // would end the run.
    if (TemColuna(QStringLiteral("DRYX_MOBILIARIO"), QStringLiteral("M001")))
        UnficaPONFPessoaMobiliario();
    Mover(QStringLiteral("PONF_DADOS_ANUAIS"), QStringLiteral("M001"));
    Mover(QStringLiteral("PONF_DADOS_ANUAIS"), QStringLiteral("M012"));
    Mover(QStringLiteral("PONF_COSIF_SERV_LOTERICAS"), QStringLiteral("ID_PESSOA_INDEFINIDA"));
    Mover(QStringLiteral("PONF_NF"), QStringLiteral("ID_PESSOA_INDEFINIDA"));
    // UnificaIPTU has already moved this column. The repeat does no harm: the update looks for
    // absorbed ids, and after a successful first pass none are left.
    Mover(QStringLiteral("DRYX_SOCIOS"), QStringLiteral("CODIGO_SOCIO"));
    Mover(QStringLiteral("PONF_PRE_CAD_SOLICITACAO"), QStringLiteral("ID_PESSOA"));
    Mover(QStringLiteral("PONF_WEB_AUDITORIA"), QStringLiteral("ID_PESSOA"));
}

// Moves M001 all or nothing: if any business conflicts, the list of conflicts goes to FLog and no
// row of this column is changed, which also makes Unificar undo the other passes.
void TUnificacaoPessoa::UnficaPONFPessoaMobiliario()
{
    const QString tabela = QStringLiteral("DRYX_MOBILIARIO");
    Progresso(tabela);
    // The absorbed persons' active businesses that would duplicate one of
    // the principal's: for a natural principal, those sharing an activity
    // with its business; for any other principal, every one.
    TConsulta conflitos(AliasPadrao);
    // MP and CMP are the principal's active businesses and their activities, M and CM those of the
    // absorbed persons. If a principal of kind 2 has activities 10 and 20 and an absorbed business
    // has 20 and 30, only 20 conflicts; for another kind each pairing counts, so that business
    // comes back four times. A principal without an active business gives no rows, hence no
    // conflict.
    conflitos.Preparar(QStringLiteral(
        "select PES.ID_PESSOA, PES.NOME_RAZAO, PP.ID_TP_ENTIDADE, TE.DS_TP_ENTIDADE, M.M000 as INSCRICAO,"
        " SA.S002 as ATIVIDADE"
        " from ROJ_PESSOA PES"
        " inner join ROJ_TP_ENTIDADE TE on (TE.ID_TP_ENTIDADE = PES.ID_TP_ENTIDADE)"
        " inner join ROJ_PESSOA PP on (PP.ID_PESSOA = :IDPESSOAPRINCIPAL)"
        " inner join DRYX_MOBILIARIO MP on (MP.M001 = PP.ID_PESSOA)"
        " inner join DRYX_MOB_ATIVIDADE CMP on (CMP.REFERENCIAL_MOB = MP.REFERENCIAL)"
        " inner join DRYX_MOBILIARIO M on ((M.M001 = PES.ID_PESSOA) and (M.M043 is null) and (M.M005 = 'S')"
        " and (M.REFERENCIAL <> MP.REFERENCIAL))"
        " inner join DRYX_MOB_ATIVIDADE CM on ((CM.REFERENCIAL_MOB = M.REFERENCIAL)"
        " and (((PP.ID_TP_ENTIDADE = 2) and (CM.A000 = CMP.A000)) or (PP.ID_TP_ENTIDADE <> 2)))"
        " inner join PONF_SUB_ATIVIDADES SA on ((SA.S000 = CM.A000) and (SA.COMPETENCIA = :COMPETENCIA))"
        " where PES.ID_PESSOA in (")
                       + ListaPessoas() + QStringLiteral(") and (MP.M005 = 'S')"));
    conflitos.Vincular(QStringLiteral("IDPESSOAPRINCIPAL"), FIDPessoaPrincipal);
    conflitos.Vincular(QStringLiteral("COMPETENCIA"), Info.Competencia);
    conflitos.Executar();
    QStringList linhas;
    while (conflitos.Proximo()) {
        QString linha = QStringLiteral("Nome / Razão Social: ") + unf_Aspas(TextoDoCampo(conflitos.Valor(1)).trimmed())
                        + QStringLiteral(" - Inscrição: ") + unf_Aspas(TextoDoCampo(conflitos.Valor(4)).trimmed());
        // Column 2 is the principal's kind. The activity is named only for kind 2, where it is
        // what makes the businesses conflict.
        if (conflitos.Valor(2).toInt() == 2)
            linha += QStringLiteral(" - Atividade: ") + unf_Aspas(TextoDoCampo(conflitos.Valor(5)).trimmed());
        linhas << linha;
    }
    if (!linhas.isEmpty()) {
        if (!FLog.isEmpty())
            FLog << QString();
        FLog << QStringLiteral(" -> Não foi possível unificar a tabela DRYX_MOBILIARIO pois existem mobilíarios duplicados: ");
        FLog << linhas;
        return;
    }
    // Same order as in Mover, memory first. The calls are made directly so that the update does
    // not announce the table again.
    GeraMemoriaTrocaPessoa(tabela, QStringLiteral("DRYX_MOBILIARIO_M"), QStringLiteral("M001"),
                           QStringLiteral("REFERENCIAL"), false);
    AtualizaIDPessoa(tabela, QStringLiteral("M001"), false, false);
}

void TUnificacaoPessoa::UnificaZOC()
{
    // The carnês are updated without a memory; the guides below keep one, keyed by REFERENCIAL.
    Mover(QStringLiteral("ZOC_CARNES"), QStringLiteral("DEVEDOR"));
    Mover(QStringLiteral("ZOC_CADASTRO_GUIAS"), QStringLiteral("C001"), QStringLiteral("ZOC_CADASTRO_GUIAS_M"),
          QStringLiteral("REFERENCIAL"));
}
