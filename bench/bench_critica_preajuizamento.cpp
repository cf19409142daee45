// The critique and the pre-filing of an execution batch against the
// engine's own speed, on an embedded Firebird file, and on PostgreSQL too
// when KOLT_TEST_PG names a server, over the debt generator's set made
// inscribed property debts, each inscription a property with an owner who
// is its debtor, a natural person with a delivery address:
//   - the critique of a batch of every open debt, five debts a group by
//     inscription, every check ticked; once with the debts brought to date
//     by the debt updater (APENEXEC "N"), once without (APENEXEC "S");
//   - the pre-filing of that batch, one process per group, with one expense
//     per process and one per party;
// each beside the bare baseline of its rows: the items, debts, persons and
// addresses read with bare prepared queries, and what the run writes (the
// items' results and persons, and the updater's debt and instalment
// updates; the processes, debt updates, change-memory rows, parties,
// expenses and, on Firebird, the named locks' rows) written by batched
// statements (execBatch) in one transaction.
//   build/bench/bench/kolt_bench_critica_preajuizamento [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "AtualizaDivida.h"
#include "Banco.h"
#include "BancoGeradoBench.h"
#include "ComparacaoBench.h"
#include "DevedoresEnderecoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Excecoes.h"
#include "ExecucaoCritica.h"
#include "Fabricas.h"
#include "FormulaAtualizacaoBench.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "ItensLote.h"
#include "LoteExecucao.h"
#include "ModeloGerado.h"
#include "PreAjuizamento.h"
#include "ProcedimentosZEQ.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr quint32 bcp_Semente = 1;
constexpr int bcp_FormulaAtualizacao = 9901;

void bcp_Sql(const QString &sql)
{
    ExecutarTexto(QSqlDatabase::database(AliasPadrao, false), sql);
}

// What the program's start and a clerk's register give a database and the
// generated set lacks: the named locks' table, the batch's grouping, the
// owners of the properties with their addresses, the critique's
// parameters, an attorney and two expense reasons.
void bcp_Preparar()
{
    if (!ExisteTabela(AliasPadrao, QStringLiteral("UVE_TRAVAS")))
        bcp_Sql(QStringLiteral("create table UVE_TRAVAS (NOME varchar(160) not null, "
                               "constraint PK_UVE_TRAVAS primary key (NOME))"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("TP_AGRUPAMENTO")))
        bcp_Sql(QStringLiteral("alter table ZEQ_LOTE add TP_AGRUPAMENTO smallint default 0"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA"))) {
        bcp_Sql(QStringLiteral("create table KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA integer not null, ID_PROTESTO "
                               "integer, ID_DIVIDA integer, ID_PESSOA integer, DT_RETORNO timestamp, "
                               "constraint KOLT_PROTESTO_DIVIDA_PK primary key (ID_PROTESTO_DIVIDA))"));
        bcp_Sql(QStringLiteral("create index KOLT_PROTESTO_DIVIDA_FK02 on KOLT_PROTESTO_DIVIDA (ID_DIVIDA)"));
    }
    if (!ExisteCampo(AliasPadrao, QStringLiteral("DRYX_SOCIOS_TP"), QStringLiteral("EXCLUSIVO")))
        bcp_Sql(QStringLiteral("alter table DRYX_SOCIOS_TP add EXCLUSIVO char(1), add ORDEM_AJUIZAMENTO integer, "
                               "add TODOS char(1)"));
    CriarDevedoresComEnderecoBench();
    bcp_Sql(QStringLiteral("update KOLT_LDIVIDA set D044 = 'S'"));
    bcp_Sql(QStringLiteral("delete from DRYX_SOCIOS_TP where MODULO = 'IPTU'"));
    bcp_Sql(QStringLiteral("insert into DRYX_SOCIOS_TP (MODULO, ID_SOCIO_TP, DS_SOCIO_TP, EXCLUSIVO, TODOS, "
                           "ORDEM_AJUIZAMENTO) values ('IPTU', 1, 'Proprietário', 'N', 'S', 1)"));
    bcp_Sql(QStringLiteral("insert into DRYX_SOCIOS (ID_SOCIO, REFERENCIAL_MOB, CODIGO_SOCIO, DATA_INICIO, MODULO, "
                           "PERCENTAGEM, ID_TIPO_SOCIO) select ID_PESSOA, ID_PESSOA, ID_PESSOA, "
                           "cast('2020-01-01' as date), 'IPTU', 100, 1 from ROJ_PESSOA"));
    bcp_Sql(QStringLiteral("delete from KOLT_AJUIZAMENTO_CONFIG where ID_CONFIG = 22"));
    bcp_Sql(QStringLiteral("insert into KOLT_AJUIZAMENTO_CONFIG (ID_CONFIG, DS_CONFIG, VL_CONFIG) values (22, 'RG', '1')"));
    for (const char *codigo : {"EFENDLOG", "EFENDNUM", "EFENDBAI", "EFENDCID", "EFENDEST", "EFENDCEP", "EFENDMTJ"}) {
        bcp_Sql(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'")
                    .arg(QLatin1String(codigo)));
        bcp_Sql(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, VALOR, TIPO) values ('KOLT', '%1', 'S', 'C')")
                    .arg(QLatin1String(codigo)));
    }
    bcp_Sql(QStringLiteral("insert into KOLT_MOTIVO_TRAMITACOES (ID_MOTIVO_TRAMITACAO, DESCRICAO, ATIVO, "
                           "POSSUI_VALOR, VALOR) values (9901, 'Custas', 'S', 'F', 35)"));
    bcp_Sql(QStringLiteral("insert into KOLT_MOTIVO_TRAMITACOES (ID_MOTIVO_TRAMITACAO, DESCRICAO, ATIVO, "
                           "POSSUI_VALOR, VALOR) values (9902, 'Citação', 'S', 'S', 0)"));
    // The routines and indexes the upgrade gives every database.
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_LISTA_BLOQUEIO"), QStringLiteral("TP_BLOQUEIO")))
        bcp_Sql(QStringLiteral("alter table KOLT_LISTA_BLOQUEIO add TP_BLOQUEIO smallint"));
    ProcedimentosZEQ::PROC_PESSOA_BLOQUEADA();
    CriarIndicesDesempenho(AliasPadrao);
    // The persons, addresses and partners above came after the indexes.
    RecalcularEstatisticas(AliasPadrao);
}

void bcp_Parametro(const QString &codigo, const QString &valor)
{
    bcp_Sql(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = '%1'").arg(codigo));
    // A text parameter is read to its TAMANHO.
    bcp_Sql(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, VALOR, TIPO, TAMANHO) values ('KOLT', '%1', "
                           "'%2', 'C', %3)")
                .arg(codigo, valor)
                .arg(valor.size()));
}

// A batch of every open debt, five a group by inscription.
int bcp_Lote()
{
    TNovoLote novo;
    novo.Descricao = QStringLiteral("Lote de medição");
    novo.Modo = QStringLiteral("0");
    const int lote = TLotesExecucao::Criar(novo, TParametrosLoteExecucao());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000, D001, D019, D011 from KOLT_LDIVIDA where D029 = 0 and D016 = 'N' "
                                     "order by D019, D000"));
    consulta.Executar();
    QList<TDividaLote> dividas;
    while (consulta.Proximo())
        dividas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toString().trimmed(), consulta.Valor(2).toString(),
                        consulta.Valor(3).toInt()});
    AdicionarDividasAoLote(lote, dividas, TChaveGrupoLote::Inscricao, 5);
    return lote;
}

// The rows of a query read to the end at once: on PostgreSQL a query read
// row by row is cut short by the next statement of its connection, even
// one only prepared.
QList<QVariantList> bcp_Linhas(QSqlQuery &consulta)
{
    QList<QVariantList> linhas;
    while (consulta.next()) {
        QVariantList linha;
        for (int i = 0; i < consulta.record().count(); ++i)
            linha.append(consulta.value(i));
        linhas.append(linha);
    }
    return linhas;
}

TChecagensCritica bcp_Todas()
{
    TChecagensCritica c;
    c.EnderecoEntrega = true;
    c.EnderecoImovel = true;
    c.CpfCnpj = true;
    c.Contribuinte = true;
    c.Situacao = true;
    c.Partes = true;
    c.SomenteSemCriticaOuComProblemas = false;
    return c;
}

std::function<void()> bcp_Critica(bool atualizar)
{
    bcp_Parametro(QStringLiteral("APENEXEC"), atualizar ? QStringLiteral("N") : QStringLiteral("S"));
    bcp_Parametro(QStringLiteral("FORMCANA"), QStringLiteral("0"));
    if (atualizar) {
        CriarFormulaAtualizacaoBench(bcp_FormulaAtualizacao);
        bcp_Parametro(QStringLiteral("FORMEXEC"), QString::number(bcp_FormulaAtualizacao));
    }
    const int lote = bcp_Lote();
    return [lote] { TExecucaoCritica::Executar(lote, bcp_Todas(), nullptr); };
}

// The bare form of the updater's writes: the batch's debts and their open
// instalments read by one query each, the same columns the updater writes
// to every debt and instalment written back by batched statements, and its
// audit line.
bool bcp_AtualizacoesNuas(QSqlDatabase &db, int lote)
{
    QSqlQuery dividas(db);
    dividas.setForwardOnly(true);
    dividas.prepare(QStringLiteral(
        "select L.D000, L.D010, L.D034, L.D035, L.D036, L.D047, L.D048 from ZEQ_LOTE_INSCRICOES I "
        "join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) where I.ID_LOTE = ?"));
    dividas.addBindValue(lote);
    QSqlQuery parcelas(db);
    parcelas.setForwardOnly(true);
    parcelas.prepare(QStringLiteral(
        "select D.REF_LDIVIDA, D.REF_PARCELA, D.MULTA, D.JUROS, D.CORRECAO, D.VALOR_CORRIGIDO, D.VALOR_JUROS_CONT "
        "from ZEQ_LOTE_INSCRICOES I join KOLT_DETALHE D on (D.REF_LDIVIDA = I.ID_DIVIDA) where I.ID_LOTE = ? "
        "and D.STATUS = 0"));
    parcelas.addBindValue(lote);
    if (!dividas.exec())
        return false;
    const QList<QVariantList> linhasDividas = bcp_Linhas(dividas);
    if (!parcelas.exec())
        return false;
    const QList<QVariantList> linhasParcelas = bcp_Linhas(parcelas);

    const auto coluna = [](const QList<QVariantList> &linhas, int indice) {
        QVariantList valores;
        valores.reserve(linhas.size());
        for (const QVariantList &linha : linhas)
            valores.append(linha.at(indice));
        return valores;
    };
    const qsizetype n = linhasDividas.size();
    const QVariant hoje = QDateTime::currentDateTime();
    const QVariant zero = 0.0;
    const QVariant formula = bcp_FormulaAtualizacao;
    const bool dividasGravadas = LoteNuo(
        db,
        QStringLiteral("update KOLT_LDIVIDA set D010 = ?, D025 = ?, D034 = ?, D035 = ?, D036 = ?, D041 = ?, D042 = ?, "
                       "D047 = ?, D048 = ?, D054 = ?, D055 = ?, D070 = ? where D000 = ?"),
        {coluna(linhasDividas, 1), ColunaRepetida(hoje, n), coluna(linhasDividas, 2), coluna(linhasDividas, 3),
         coluna(linhasDividas, 4), ColunaRepetida(zero, n), ColunaRepetida(zero, n), coluna(linhasDividas, 5),
         coluna(linhasDividas, 6), ColunaRepetida(formula, n), ColunaRepetida(formula, n), ColunaRepetida(zero, n),
         coluna(linhasDividas, 0)});
    const qsizetype p = linhasParcelas.size();
    // The updater's audit line, one per run of it: the critique brings
    // its items to date a unit of work at a time.
    const int unidades = int((n + TExecucaoCritica::ItensPorConfirmacao - 1) / TExecucaoCritica::ItensPorConfirmacao);
    TEscritaNua auditoria(db);
    auditoria.Auditoria(ChavesNuas(QStringLiteral("UVE_AUDITORIA"), unidades), QStringLiteral("Atualizou dívidas"),
                        QDateTime::currentDateTime());
    return dividasGravadas && auditoria.Erro().isEmpty()
           && LoteNuo(db,
                      QStringLiteral("update KOLT_DETALHE set MULTA = ?, JUROS = ?, CORRECAO = ?, VALOR_MULTA_INSC = ?, "
                                     "VALOR_JUROS_INSC = ?, CORRECAO_INSC = ?, VALOR_MULTA_LIVRO = ?, "
                                     "VALOR_JUROS_LIVRO = ?, CORRECAO_LIVRO = ?, VALOR_CORRIGIDO = ?, "
                                     "VALOR_JUROS_CONT = ? where REF_LDIVIDA = ? and REF_PARCELA = ?"),
                      {coluna(linhasParcelas, 2), coluna(linhasParcelas, 3), coluna(linhasParcelas, 4),
                       ColunaRepetida(zero, p), ColunaRepetida(zero, p), ColunaRepetida(zero, p),
                       ColunaRepetida(zero, p), ColunaRepetida(zero, p), ColunaRepetida(zero, p),
                       coluna(linhasParcelas, 5), coluna(linhasParcelas, 6), coluna(linhasParcelas, 0),
                       coluna(linhasParcelas, 1)});
}

// The bare critique: the items with their debts and debtors in one query;
// per item the delivery address and the persons of the property by
// prepared queries; the results and persons written by batched
// statements. Beside the critique that brings its debts to date, the
// updater's writes too, in the same transaction.
std::function<void()> bcp_NuaCritica(bool atualizar)
{
    const int lote = bcp_Lote();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        db.transaction();
        if (atualizar && !bcp_AtualizacoesNuas(db, lote))
            throw EKoltErro(QStringLiteral("a atualização nua falhou"));
        QSqlQuery lista(db);
        lista.setForwardOnly(true);
        lista.prepare(QStringLiteral(
            "select I.ID_LOTE_ITENS, L.D019, L.D001, L.D010, L.D038, L.D029, P.NOME_RAZAO, PF.CPF from ZEQ_LOTE_INSCRICOES I "
            "join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) left join ROJ_PESSOA P on (P.ID_PESSOA = L.D011) "
            "left join ROJ_PESSOA_FISICA PF on (PF.ID_PESSOA_FISICA = L.D011) where I.ID_LOTE = ? "
            "order by I.ID_AGRUPA_CONTRIBUINTE, L.D019 desc"));
        lista.addBindValue(lote);
        if (!lista.exec())
            throw EKoltErro(lista.lastError().text());
        const QList<QVariantList> linhas = bcp_Linhas(lista);
        QSqlQuery endereco(db);
        endereco.setForwardOnly(true);
        endereco.prepare(QStringLiteral("select * from PROC_KOLT_ENDERECOS(?, ?)"));
        QSqlQuery pessoas(db);
        pessoas.setForwardOnly(true);
        pessoas.prepare(QStringLiteral(
            "select S.CODIGO_SOCIO, P.NOME_RAZAO, PF.CPF, PF.RG_NUMERO, PF.DT_NASCIMENTO, E.DS_LOGRADOURO, E.NR_ENDERECO, "
            "E.BAIRRO, E.CEP from DRYX_SOCIOS S join ROJ_PESSOA P on (P.ID_PESSOA = S.CODIGO_SOCIO) left join "
            "ROJ_PESSOA_FISICA PF on (PF.ID_PESSOA_FISICA = P.ID_PESSOA) left join ROJ_ENDERECO E on (E.ID_PESSOA = "
            "P.ID_PESSOA and E.ENTREGA = 1) where S.MODULO = 'IPTU' and S.REFERENCIAL_MOB = (select max(I.REFERENCIAL) "
            "from DRYX_IMOVEIS I where I.I000 = ?)"));
        QVariantList item, log, pessoaItem, pessoa;
        for (const QVariantList &linha : linhas) {
            endereco.addBindValue(linha.at(1));
            endereco.addBindValue(linha.at(2));
            pessoas.addBindValue(linha.at(1));
            if (!endereco.exec() || !pessoas.exec()) {
                throw EKoltErro(endereco.lastError().text() + pessoas.lastError().text());
            }
            endereco.next();
            while (pessoas.next()) {
                pessoaItem.append(linha.at(0));
                pessoa.append(pessoas.value(0));
            }
            item.append(linha.at(0));
            log.append(QVariant(QMetaType::fromType<QString>()));
        }
        const qsizetype n = item.size();
        const QVariant n_ = QStringLiteral("N");
        LoteNuo(db,
                QStringLiteral("update ZEQ_LOTE_INSCRICOES set CRIT_FRACAO = ?, CRIT_END_ENT = ?, CRIT_END_IMO = ?, "
                               "CRIT_CPF = ?, CRIT_CONT = ?, CRIT_SIT = ?, CRIT_PARTES = ?, LOG = ? where ID_LOTE_ITENS = ?"),
                {ColunaRepetida(n_, n), ColunaRepetida(n_, n), ColunaRepetida(n_, n), ColunaRepetida(n_, n),
                 ColunaRepetida(n_, n), ColunaRepetida(n_, n), ColunaRepetida(n_, n), log, item});
        bcp_Sql(QStringLiteral("delete from ZEQ_CRITICA_PESSOA where ID_LOTE_ITENS in (select ID_LOTE_ITENS from "
                               "ZEQ_LOTE_INSCRICOES where ID_LOTE = %1)")
                    .arg(lote));
        LoteNuo(db,
                QStringLiteral("insert into ZEQ_CRITICA_PESSOA (ID_LOTE_ITENS, ID_PESSOA, BLOQUEADA, REMOVIDA) "
                               "values (?, ?, 0, 0)"),
                {pessoaItem, pessoa});
        db.commit();
    };
}

TOpcoesPreAjuizamento bcp_Opcoes()
{
    TOpcoesPreAjuizamento opcoes;
    opcoes.Procurador = 1;
    opcoes.ProcuradorInformado = true;
    opcoes.Usuario = 1;
    TDespesaPreAjuizamento custas;
    custas.Despesa = 9901;
    custas.TipoValor = QLatin1Char('F');
    custas.Valor = 35;
    custas.TipoDespesa = 0;
    TDespesaPreAjuizamento citacao;
    citacao.Despesa = 9902;
    citacao.TipoValor = QLatin1Char('S');
    citacao.TipoDespesa = 1;
    opcoes.Despesas = {custas, citacao};
    return opcoes;
}

std::function<void()> bcp_PreAjuizar()
{
    const int lote = bcp_Lote();
    return [=]() mutable {
        TPreAjuizamento run(AliasPadrao, lote, nullptr);
        const TResultadoLote resultado = run.Executar(bcp_Opcoes());
        if (resultado.Recusados > 0)
            throw EKoltErro(run.Recusas().first().Motivo);
    };
}

// On Firebird the named locks write their rows: the run takes the
// locks of the processes' and expenses' numbers and of the processes'
// administrative number once per chunk of groups it confirms, and the
// year's protocols' lock once; the bare side writes the same rows.
bool bcp_TravasPreAjuizamento(QSqlDatabase &db, qsizetype grupos, int ano)
{
    if (ConexaoPostgres(db) || grupos == 0)
        return true;
    const qsizetype vezes = (grupos + TPreAjuizamento::GruposPorConfirmacao - 1) / TPreAjuizamento::GruposPorConfirmacao;
    QVariantList nomes{QStringLiteral("KOLT_EXECUCAO.PT_FORUM.%1").arg(ano)};
    for (qsizetype vez = 0; vez < vezes; ++vez)
        nomes << TravaDaNumeracao(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ID_EXECUCAO"))
              << TravaDaNumeracao(QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("SEQUENCIA"))
              << QStringLiteral("KOLT_EXECUCAO.SEQUENCIA")
              << TravaDaNumeracao(QStringLiteral("KOLT_EXECUCAO_TRAMITACAO"), QStringLiteral("ID_TRAMITACAO"));
    return LoteNuo(db, QStringLiteral("update or insert into UVE_TRAVAS (NOME) values (?) matching (NOME)"), {nomes});
}

// The bare pre-filing: the items, their debts and the sums of their
// details in one query; per debt the persons of the property with their
// delivery addresses by a prepared query; the processes, debt updates,
// change-memory rows, parties and expenses written by batched statements,
// with the columns the program writes, the keys counted in memory, and the
// batch closed.
std::function<void()> bcp_NuaPreAjuizar()
{
    const int lote = bcp_Lote();
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        db.transaction();
        const QDateTime agora = QDateTime::currentDateTime();
        int processo = ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_EXECUCAO), 0) from KOLT_EXECUCAO"),
                                     {})
                           .toInt();
        int tramitacao = ValorUnicoSQL(AliasPadrao,
                                       QStringLiteral("select coalesce(max(ID_TRAMITACAO), 0) from KOLT_EXECUCAO_TRAMITACAO"), {})
                             .toInt();
        QSqlQuery lista(db);
        lista.setForwardOnly(true);
        lista.prepare(QStringLiteral(
            "select I.ID_AGRUPA_CONTRIBUINTE, L.D000, L.D019, L.D038, (select sum(coalesce(VALOR_IMPOSTO, 0) + "
            "coalesce(VALOR_TAXA, 0)) from KOLT_DETALHE T where T.REF_LDIVIDA = L.D000 and T.STATUS = 0) "
            "from ZEQ_LOTE_INSCRICOES I join KOLT_LDIVIDA L on (L.D000 = I.ID_DIVIDA) where I.ID_LOTE = ? and "
            "L.D016 = 'N' order by I.ID_AGRUPA_CONTRIBUINTE, L.D000"));
        lista.addBindValue(lote);
        if (!lista.exec())
            throw EKoltErro(lista.lastError().text());
        const QList<QVariantList> linhas = bcp_Linhas(lista);
        QSqlQuery pessoas(db);
        pessoas.setForwardOnly(true);
        pessoas.prepare(QStringLiteral(
            "select S.CODIGO_SOCIO, P.NOME_RAZAO, E.DS_LOGRADOURO, E.NR_ENDERECO, E.COMPLEMENTO, E.BAIRRO, "
            "M.DS_MUNICIPIO, U.UF, E.CEP from DRYX_SOCIOS S join ROJ_PESSOA P on (P.ID_PESSOA = S.CODIGO_SOCIO) "
            "left join ROJ_ENDERECO E on (E.ID_PESSOA = P.ID_PESSOA and E.ENTREGA = 1) left join ROJ_MUNICIPIO M on "
            "(M.ID_MUNICIPIO = E.ID_MUNICIPIO) left join ROJ_ESTADO U on (U.ID_ESTADO = M.ID_ESTADO) where "
            "S.MODULO = 'IPTU' and S.REFERENCIAL_MOB = (select max(I.REFERENCIAL) from DRYX_IMOVEIS I where "
            "I.I000 = ?)"));
        // The columns of the program's rows, one list a column.
        QVariantList exId, exValor, dvId, dvProc, dvDevedor, ptProc, ptPessoa, ptParte, ptTipo, trId, trProc, trMotivo,
            trValor, trObs;
        QList<QVariantList> ptEndereco(7);
        const QVariant semObs(QMetaType::fromType<QString>());
        QVariant grupoAtual;
        QSet<int> partesDoProcesso;
        double valor = 0;
        const auto fecharProcesso = [&] {
            if (grupoAtual.isValid()) {
                exId.append(processo);
                exValor.append(valor);
                trId.append(++tramitacao);
                trProc.append(processo);
                trMotivo.append(9901);
                trValor.append(35.0);
                trObs.append(semObs);
            }
        };
        for (const QVariantList &linha : linhas) {
            if (linha.at(0) != grupoAtual) {
                fecharProcesso();
                grupoAtual = linha.at(0);
                ++processo;
                valor = 0;
                partesDoProcesso.clear();
            }
            valor += linha.at(4).toDouble() * (1 - linha.at(3).toDouble());
            dvId.append(linha.at(1));
            dvProc.append(processo);
            dvDevedor.append(linha.at(2).toInt());
            pessoas.addBindValue(linha.at(2));
            if (!pessoas.exec()) {
                throw EKoltErro(pessoas.lastError().text());
            }
            while (pessoas.next()) {
                const int pessoa = pessoas.value(0).toInt();
                if (partesDoProcesso.contains(pessoa))
                    continue;
                partesDoProcesso.insert(pessoa);
                ptProc.append(processo);
                ptPessoa.append(pessoa);
                ptParte.append(int(partesDoProcesso.size()));
                ptTipo.append(partesDoProcesso.size() == 1 ? 0 : 1);
                for (int i = 0; i < 7; ++i)
                    ptEndereco[i].append(pessoas.value(2 + i));
                trId.append(++tramitacao);
                trProc.append(processo);
                trMotivo.append(9902);
                trValor.append(0.0);
                trObs.append(QStringLiteral("Despesa relativa á parte ") + pessoas.value(1).toString());
            }
        }
        fecharProcesso();
        const qsizetype np = exId.size();
        const qsizetype nd = dvId.size();
        const QVariant ano = agora.date().year();
        const QVariant zero = 0.0;
        bool certo = LoteNuo(
            db,
            QStringLiteral("insert into KOLT_EXECUCAO (ID_EXECUCAO, ID_PROCURADOR, FORMA_INSCRICAO, PT_FORUM, PT_FORUM_ANO, "
                           "ID_LOTE, DT_ENVIO_FORUM, VL_AJUIZADO, VL_AJUIZADO_MULTA, VL_AJUIZADO_JUROS, "
                           "VL_AJUIZADO_CORRECAO, DT_ATUALIZACAO_CALCULO, SEQUENCIA, SEQUENCIA_ANO, STATUS, GARE_PAGO, "
                           "HONORARIO_PAGO, ID_MESTRE, PR_SUBEXECUCAO, LC_AJUIZAMENTO, ELETRONICO) values (?, 1, 'A', ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 2, 'N', 'N', ?, 0, 0, 0)"),
            {exId, exId, ColunaRepetida(ano, np), ColunaRepetida(lote, np), ColunaRepetida(agora, np), exValor,
             ColunaRepetida(zero, np), ColunaRepetida(zero, np), ColunaRepetida(zero, np), ColunaRepetida(agora, np), exId,
             ColunaRepetida(ano, np), exId});
        certo = certo
                && LoteNuo(db,
                           QStringLiteral("update KOLT_LDIVIDA set D053 = ?, D016 = 'P', D067 = ?, D068 = D009, "
                                          "D052 = D038, D049 = D034, D050 = D035, D051 = D036, ID_EXECUCAO = ? "
                                          "where D000 = ?"),
                           {ColunaRepetida(agora, nd), dvDevedor, dvProc, dvId});
        certo = certo
                && LoteNuo(db,
                           QStringLiteral("insert into KOLT_LDIVIDA_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, "
                                          "CONTEUDO_MODIFICADO, VALOR_ATUAL) values (?, 'D016', ?, 1, 'N', 'P')"),
                           {dvId, ColunaRepetida(agora, nd)});
        certo = certo
                && LoteNuo(db,
                           QStringLiteral("insert into KOLT_PARTES_PROCESSO (ID_EXECUCAO, ID_PARTE, ID_PESSOA, TP_PESSOA, "
                                          "END_PRINCIPAL, DS_LOGRADOURO, NR_ENDERECO, COMPLEMENTO, BAIRRO, DS_MUNICIPIO, "
                                          "UF, CEP) values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                           {ptProc, ptParte, ptPessoa, ptTipo, ptEndereco.at(0), ptEndereco.at(1), ptEndereco.at(2),
                            ptEndereco.at(3), ptEndereco.at(4), ptEndereco.at(5), ptEndereco.at(6)});
        certo = certo
                && LoteNuo(db,
                           QStringLiteral("insert into KOLT_EXECUCAO_TRAMITACAO (ID_TRAMITACAO, ID_EXECUCAO, "
                                          "ID_MOTIVO_TRAMITACAO, ID_USUARIO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, "
                                          "FRACAO_PAGA) values (?, ?, ?, 1, ?, ?, ?, ?, 0)"),
                           {trId, trProc, trMotivo, ColunaRepetida(agora, trId.size()), trValor,
                            ColunaRepetida(QStringLiteral("Despesa lançada ao pré-ajuizar execução"), trId.size()),
                            trObs});
        certo = certo && bcp_TravasPreAjuizamento(db, np, agora.date().year());
        // The batch closed.
        certo = certo
                && LoteNuo(db, QStringLiteral("update ZEQ_LOTE set STATUS = 1, DT_ENCERRAMENTO = ? where ID_LOTE = ?"),
                           {{agora}, {lote}});
        if (!certo)
            throw EKoltErro(QStringLiteral("a escrita nua falhou"));
        db.commit();
    };
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizaDivida>(); });
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, bcp_Semente, false},
                                   QStringLiteral("kolt_bench_critica_preajuizamento"),
                                   {{"critica_sem_atualizar", [] { return bcp_Critica(false); }, [] { return bcp_NuaCritica(false); }},
                                    {"critica_atualizando", [] { return bcp_Critica(true); }, [] { return bcp_NuaCritica(true); }},
                                    {"pre_ajuizar", bcp_PreAjuizar, bcp_NuaPreAjuizar}},
                                   bcp_Preparar);
}
