// Filing kits against the engine's own speed, on an embedded Firebird file,
// and on PostgreSQL too when KOLT_TEST_PG names a server, over the debt
// generator's set with its execution and court data and its electronic lot
// of up to 2,000 processes (KOLT_BENCH_PROCESSOS) waiting for kits, in
// status 2 with their parties and open debts (as the pre-filing leaves
// them):
//   - gerar_kits: the lot's kits generated, committed in chunks of
//     executions, the
//     documents handed back by a renderer that gives one small PDF made
//     before the clock (the parties' addresses are not refreshed);
//     beside it the bare side: the lot's executions read, and for each its
//     debts, parties, subjects and stored kit by prepared statements, then
//     the parties renumbered in two passes, the kits inserted with their
//     XML and archive, the audit line and the lot's status written by
//     batched statements (execBatch) in one transaction;
//   - enviar_kits: the lot's kits (generated before the clock) sent to a
//     court client that answers at once in this process: each kit's answer
//     written with its call log's return in the unit that then claims the
//     next kit and opens its call log, committed before the next call;
//     beside it the bare side: the same claims, each kit's files read by
//     its key, the status and debt reads by prepared statements, the call log, the executions, their
//     debts and the kits written by batched statements, in one
//     transaction. The round trip to the São Paulo court's double is
//     kolt_bench_tribunal's;
//   - enviar_kits_commit_por_kit: the same send beside a bare side that
//     commits each kit's claim and answer as the program does: what is left
//     of the ratio once the commits are paid on both sides;
//   - pdfs_kit_200: 200 petitions rendered from a small stored layout by
//     the program's kit renderer (PDFs per second), timed alone.
//   build/bench/bench/kolt_bench_kits_ajuizamento [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset;
// about one execution per ten debts), KOLT_BENCH_PROCESSOS how many
// processes the lot holds (2,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "ConfiguracaoAjuizamento.h"
#include "Dialeto.h"
#include "EnvioLotesAjuizamento.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesTexto.h"
#include "GeracaoArquivosAjuizamento.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "LayoutCamposBench.h"
#include "LeituraNuaBench.h"
#include "LogKit.h"
#include "LotesKit.h"
#include "PeticionamentoBench.h"
#include "TJWebService.h"
#include "ZipArquivo.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <memory>

namespace {

constexpr quint32 bkit_Semente = 1;
// The processes of the lot waiting for kits: KOLT_BENCH_PROCESSOS, else 2,000.
int bkit_Processos()
{
    const int pedidos = qEnvironmentVariableIntValue("KOLT_BENCH_PROCESSOS");
    return pedidos > 0 ? pedidos : 2000;
}
constexpr int bkit_LayoutPeticao = 990101;
constexpr int bkit_LayoutCDA = 990102;
constexpr int bkit_Renderizadas = 200;

// The lot of the copy just opened, and its first process.
int bkit_Lote = 0;
int bkit_PrimeiraExecucao = 0;
// A small kit document, rendered once from the petition layout.
QByteArray bkit_Pdf;

QSqlDatabase bkit_Db()
{
    return QSqlDatabase::database(AliasPadrao, false);
}

// ---- The copy: what the generated set (the base schema) lacks, and the lot

// What upgrade steps add and the generated set lacks: the lots' archived
// mark and the kits' petition layout, and without rows the tributes' court
// subjects and the court call log (here without its key to the sessions,
// which the benchmark does not open).
void bkit_CriarTabelas()
{
    QSqlDatabase db = bkit_Db();
    if (!ExisteCampo(AliasPadrao, QStringLiteral("ZEQ_LOTE"), QStringLiteral("ARQUIVADO")))
        ExecutarTexto(db, QStringLiteral("alter table ZEQ_LOTE add ARQUIVADO smallint default 0"));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_PETICIONAMENTO"), QStringLiteral("ID_LAYOUT_PETICAO")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_PETICIONAMENTO add ID_LAYOUT_PETICAO integer"));
    if (!ExisteTabela(AliasPadrao, QStringLiteral("KOLT_TJSP_TRIBASSUNTOS")))
        ExecutarTexto(db, QStringLiteral("create table KOLT_TJSP_TRIBASSUNTOS (ID integer not null primary key, "
                                         "ID_TRIBUTO char(2) not null, ID_ASSUNTO integer not null)"));
    CriarLogTribunalBench();
}

// A layout of one detail band showing the fields named.
void bkit_CriarLayout(int id, const QString &descricao, const QStringList &campos)
{
    GravarLayoutCamposBench(id, 11, descricao, campos);
}

// The generated lot waiting for kits and its first process.
void bkit_LerLote()
{
    bkit_Lote = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(ID_LOTE) from ZEQ_LOTE where DESCRICAO = 'Lote de medição'"),
                              {})
                    .toInt();
    bkit_PrimeiraExecucao =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(ID_EXECUCAO) from KOLT_EXECUCAO where ID_LOTE = :LOTE"),
                      {{QStringLiteral("LOTE"), bkit_Lote}})
            .toInt();
    if (bkit_Lote <= 0 || bkit_PrimeiraExecucao <= 0)
        throw EKoltErro(QStringLiteral("o conjunto gerado não tem o lote à espera de kits"));
}

// The filing institution as the configuration window stores it.
void bkit_Configurar()
{
    const QList<std::pair<int, QString>> configuracao = {
        {6, QStringLiteral("Prefeitura de Medição")}, {7, QStringLiteral("Rua Um")}, {8, QStringLiteral("10")},
        {10, QStringLiteral("Centro")}, {11, QStringLiteral("Cidade")}, {12, QStringLiteral("SP")},
        {13, QStringLiteral("01001000")}, {14, QStringLiteral("12345678000190")}};
    for (const auto &[id, valor] : configuracao)
        GravarConfiguracao(id, valor);
}

void bkit_PrepararCopia()
{
    Info.Cliente.Estado = QStringLiteral("SP");
    bkit_Configurar();
    CriarTravasBench();
    bkit_CriarTabelas();
    CriarIndicesDesempenho(AliasPadrao);
    AjustarChavesPeticionamentoBench();
    bkit_CriarLayout(bkit_LayoutPeticao, QStringLiteral("Petição inicial"),
                     {QStringLiteral("ID_EXECUCAO"), QStringLiteral("ID_PROCURADOR")});
    bkit_CriarLayout(bkit_LayoutCDA, QStringLiteral("CDA"), {QStringLiteral("ID_DIVIDA")});
    bkit_LerLote();
    if (bkit_Pdf.isEmpty())
        bkit_Pdf = TdmGerarArquivosAjuizamento(0).Peticao(bkit_LayoutPeticao, bkit_PrimeiraExecucao).Bytes;
}

// ---- Generation

// Every document of a kit is the small PDF made before the clock.
class TRenderizadorBkit : public IRenderizadorKit
{
public:
    TDocumentoKit Peticao(int, int) override { return {bkit_Pdf, 1}; }
    TDocumentoKit CDA(int, int) override { return {bkit_Pdf, 1}; }
};

TPerfilKit bkit_Perfil()
{
    TPerfilKit perfil;
    perfil.IdPerfil = 1;
    perfil.CDAUnico = true;
    perfil.IdPeticao = bkit_LayoutPeticao;
    perfil.IdCDA = bkit_LayoutCDA;
    return perfil;
}

// The lot's kits generated by the program.
void bkit_GerarKits(int lote)
{
    TRenderizadorBkit renderizador;
    TModeloLogKit log;
    TGeracaoArquivosAjuizamento geracao(renderizador, log);
    TOpcoesGeracaoKit opcoes;
    opcoes.Perfil = bkit_Perfil();
    opcoes.AtualizarEnderecos = false;
    if (!geracao.Gerar({lote}, {lote}, opcoes)) {
        for (const TLinhaLogKit &linha : log.Linhas())
            if (linha.Status != 0)
                throw EKoltErro(QStringLiteral("execução %1: %2").arg(linha.IdExecucao).arg(linha.Log));
        throw EKoltErro(QStringLiteral("a geração falhou"));
    }
}

std::function<void()> bkit_Gerar()
{
    const int lote = bkit_Lote;
    return [lote] { bkit_GerarKits(lote); };
}

// The kit's files as the program stores them: the filing XML (of about
// its size) and the archive of the petition and one CDA.
struct TArquivosKitBkit
{
    QByteArray Xml;
    QByteArray Zip;
};

TArquivosKitBkit bkit_ArquivosKit()
{
    TZipArquivo zip;
    zip.Adicionar(QStringLiteral("Peticao.pdf"), bkit_Pdf);
    zip.Adicionar(QStringLiteral("CDA.pdf"), bkit_Pdf);
    return {QByteArray(4096, 'x'), zip.Salvar()};
}

std::function<void()> bkit_GerarNu()
{
    const int lote = bkit_Lote;
    const TArquivosKitBkit arquivos = bkit_ArquivosKit();
    const qlonglong chave =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_PETICIONAMENTO), 0) from KOLT_PETICIONAMENTO"), {})
            .toLongLong();
    const QVariantList auditoria = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), 1);
    return [=] {
        QSqlDatabase db = bkit_Db();
        db.transaction();
        QSqlQuery execucoes(db);
        QSqlQuery dividas(db);
        QSqlQuery partes(db);
        QSqlQuery assuntos(db);
        QSqlQuery existente(db);
        PrepararNua(execucoes, QStringLiteral(
            "select GP.ID_PETICIONAMENTO, GE.ID_EXECUCAO, GE.VL_AJUIZADO, GP.ST_ENVIO, "
            "case when GP.XML_ENVIO is null then 0 else 1 end as ST_XML, GE.STATUS, GP.LOG_RETORNO "
            "from KOLT_EXECUCAO GE left join KOLT_PETICIONAMENTO GP on (GP.ID_EXECUCAO = GE.ID_EXECUCAO "
            "and GP.ID_LOTE = GE.ID_LOTE and GP.ST_PETICIONAMENTO = 0) where GE.ID_LOTE = ? order by GE.ID_EXECUCAO"));
        PrepararNua(dividas, QStringLiteral(
            "select GL.D000, GL.D001, GL.D006, GL.D009, GL.D010, GL.D017, GL.D028, GL.D025, "
            "coalesce(GL.D045, GL.D004, GL.D028, '0'), "
            "(select sum(coalesce(GD.VALOR_IMPOSTO, 0) + coalesce(GD.VALOR_TAXA, 0)) from KOLT_DETALHE GD "
            "where GD.REF_LDIVIDA = GL.D000) from KOLT_LDIVIDA GL where GL.ID_EXECUCAO = ? order by GL.D000"));
        PrepararNua(partes, QStringLiteral(
            "select GPP.ID_PESSOA, GPP.DS_LOGRADOURO, coalesce(GPP.NR_ENDERECO, '1'), GPP.COMPLEMENTO, GPP.BAIRRO, "
            "GPP.DS_MUNICIPIO, GPP.UF, GPP.CEP, GPP.TP_PESSOA, SP.NOME_RAZAO, "
            "case SP.ID_TP_ENTIDADE when 1 then 'Juridica' when 2 then 'Fisica' else 'Outros' end, "
            "PF.CPF, PJ.CNPJ, TS.DS_TP_SEXO "
            "from KOLT_PARTES_PROCESSO GPP left join ROJ_PESSOA SP on (SP.ID_PESSOA = GPP.ID_PESSOA) "
            "left join ROJ_PESSOA_FISICA PF on (PF.ID_PESSOA_FISICA = SP.ID_PESSOA_FISICA) "
            "left join ROJ_PESSOA_JURIDICA PJ on (PJ.ID_PESSOA_JURIDICA = SP.ID_PESSOA_JURIDICA) "
            "left join ROJ_TP_SEXO TS on (TS.ID_TP_SEXO = PF.ID_TP_SEXO) "
            "where GPP.ID_EXECUCAO = ? order by GPP.TP_PESSOA, SP.NOME_RAZAO, GPP.ID_PESSOA"));
        PrepararNua(assuntos, QStringLiteral(
            "select coalesce(ta.ID_ASSUNTO, cast(c.VL_CONFIG as integer)) from KOLT_LDIVIDA d "
            "left join KOLT_TJSP_TRIBASSUNTOS ta on (ta.ID_TRIBUTO = d.D020) "
            "left join KOLT_AJUIZAMENTO_CONFIG c on (c.ID_CONFIG = 5) "
            "where d.ID_EXECUCAO = ? group by d.D020, coalesce(ta.ID_ASSUNTO, cast(c.VL_CONFIG as integer)) "
            "order by sum(d.D010) desc"));
        PrepararNua(existente, QStringLiteral(
            "select ID_PETICIONAMENTO from KOLT_PETICIONAMENTO where ID_EXECUCAO = ? and ID_LOTE = ? "
            "and ST_PETICIONAMENTO = 0"));

        QVariantList ids;
        LerLinhasNuas(execucoes, {lote}, [&](const QSqlQuery &q) { ids.append(q.value(1)); });
        QVariantList numeros;
        QVariantList execucoesPartes;
        QVariantList pessoas;
        QVariantList chaves;
        for (const QVariant &id : ids) {
            LerLinhasNuas(dividas, {id});
            int k = 0;
            LerLinhasNuas(partes, {id}, [&](const QSqlQuery &q) {
                numeros.append(-(k + 2));
                execucoesPartes.append(id);
                pessoas.append(q.value(0));
                ++k;
            });
            LerLinhasNuas(assuntos, {id});
            LerLinhasNuas(existente, {id, lote});
            chaves.append(chave + chaves.size() + 1);
        }
        const qsizetype n = ids.size();
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("update KOLT_PARTES_PROCESSO set ID_PARTE = ? where ID_EXECUCAO = ? and ID_PESSOA = ?"),
                     {numeros, execucoesPartes, pessoas});
        escrita.Lote(QStringLiteral("update KOLT_PARTES_PROCESSO set ID_PARTE = -ID_PARTE where ID_EXECUCAO = ? and ID_PARTE < 0"),
                     {ids});
        escrita.Lote(QStringLiteral("insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_LOTE, ID_EXECUCAO, XML_ENVIO, "
                                    "ZIP_ENVIO, ST_ENVIO, ST_PETICIONAMENTO, LOG_RETORNO, ID_LAYOUT_PETICAO) "
                                    "values (?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                     {chaves, ColunaRepetida(lote, n), ids, ColunaRepetida(arquivos.Xml, n), ColunaRepetida(arquivos.Zip, n),
                      ColunaRepetida(0, n), ColunaRepetida(QVariant(QMetaType(QMetaType::QString)), n),
                      ColunaRepetida(bkit_LayoutPeticao, n)});
        escrita.Auditoria(auditoria, QStringLiteral("Gerou arquivos para ajuizamento eletrônico do lote %1 - Lote de medição")
                                         .arg(lote),
                          QDateTime::currentDateTime());
        escrita.Lote(QStringLiteral("update ZEQ_LOTE set STATUS = 2 where ID_LOTE = ?"), {{lote}});
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// ---- Sending

// A court that accepts every filing at once, in this process: its answer
// carries a protocol of its own for each and a reply archive.
class TTribunalImediatoBkit : public TTJWebService
{
public:
    TTribunalImediatoBkit()
        : TTJWebService(QStringLiteral("https://127.0.0.1/"))
    {
    }

    bool SolicitaLogon(const QString &) override { return true; }
    bool Ajuizamento(TTJSPProcesso &, bool, const QString &) override
    {
        ++FProtocolos;
        FLastCodigo = 0;
        FResposta = QStringLiteral("<Protocolo>%1</Protocolo><DataHora>2024-03-25 14:30:15</DataHora>")
                        .arg(Protocolo(FProtocolos));
        FLastZip = std::make_unique<TZipArquivo>(FArquivoResposta);
        return true;
    }

    static QString Protocolo(int n)
    {
        return QStringLiteral("%1-45.2024.8.26.0100").arg(1500000 + n, 7, 10, QLatin1Char('0'));
    }
    static QByteArray Resposta()
    {
        TZipArquivo zip;
        zip.Adicionar(QStringLiteral("Resposta.xml"), QByteArrayLiteral("<Resposta><Mensagem><Codigo>0</Codigo>"
                                                                        "</Mensagem></Resposta>"));
        return zip.Salvar();
    }

private:
    int FProtocolos = 0;
    // Made once: compressing it is the court's work, not the program's.
    const QByteArray FArquivoResposta = Resposta();
};

// The lot's kits, generated before the clock, and its rows in the sending list.
QList<TLoteEnvioKit> bkit_LotesParaEnvio()
{
    bkit_GerarKits(bkit_Lote);
    const QList<TLoteEnvioKit> lotes = TLotesKit::LotesEnvio();
    if (lotes.isEmpty())
        throw EKoltErro(QStringLiteral("nenhum kit a enviar"));
    return lotes;
}

std::function<void()> bkit_Enviar()
{
    const QList<TLoteEnvioKit> lotes = bkit_LotesParaEnvio();
    TParametrosEnvioKit parametros = TParametrosEnvioKit::Ler();
    return [lotes, parametros] {
        TTribunalImediatoBkit tribunal;
        TEnvioLotesAjuizamento envio(tribunal, parametros);
        envio.Enviar(lotes, lotes.first().IdProcurador);
        if (!envio.Recusas().isEmpty())
            throw EKoltErro(envio.Recusas().first().Motivo);
    };
}

// porKit: the bare side commits each kit's claim and answer as the program
// does (one commit per kit), the floor those commits set; otherwise it
// writes the whole run in one transaction.
std::function<void()> bkit_EnviarNu(bool porKit)
{
    const QList<TLoteEnvioKit> lotes = bkit_LotesParaEnvio();
    const QVariantList auditorias = ChavesNuas(QStringLiteral("UVE_AUDITORIA"), int(lotes.size()));
    const qlonglong chaveLog =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select coalesce(max(ID_PETICIONAMENTO_LOG), 0) from KOLT_PETICIONAMENTO_LOG"), {})
            .toLongLong();
    const QByteArray resposta = TTribunalImediatoBkit::Resposta();
    return [=] {
        QSqlDatabase db = bkit_Db();
        db.transaction();
        QSqlQuery kits(db);
        QSqlQuery arquivos(db);
        QSqlQuery reivindicar(db);
        QSqlQuery status(db);
        QSqlQuery impedidas(db);
        QSqlQuery fechar(db);
        PrepararNua(kits, QStringLiteral(
            "select GP.ID_PETICIONAMENTO, GP.ID_EXECUCAO, GP.ID_LAYOUT_PETICAO "
            "from KOLT_PETICIONAMENTO GP join KOLT_EXECUCAO GE on (GE.ID_EXECUCAO = GP.ID_EXECUCAO "
            "and GE.ID_PROCURADOR = ?) where GP.ST_ENVIO = 0 and GP.ID_LOTE = ? and GP.ST_PETICIONAMENTO = 0 "
            "order by GP.ID_EXECUCAO"));
        PrepararNua(arquivos, QStringLiteral("select XML_ENVIO, ZIP_ENVIO from KOLT_PETICIONAMENTO "
                                               "where ID_PETICIONAMENTO = ?"));
        PrepararNua(reivindicar, QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 4, LOG_RETORNO = 'Processando' "
                                                  "where ID_PETICIONAMENTO = ? and ST_ENVIO = 0"));
        PrepararNua(status, QStringLiteral("select STATUS from KOLT_EXECUCAO where ID_EXECUCAO = ?"));
        PrepararNua(impedidas, QStringLiteral("select count(1) from KOLT_LDIVIDA GL where GL.D000 + 0 > 0 "
                                                "and GL.ID_EXECUCAO = ? and GL.D029 not in (0, ?)"));
        PrepararNua(fechar, QStringLiteral(
            "select count(1), sum(case when coalesce(p.ST_ENVIO, 0) = 1 then 0 else 1 end) "
            "from KOLT_PETICIONAMENTO p join KOLT_EXECUCAO e on (e.ID_EXECUCAO = p.ID_EXECUCAO) "
            "where e.ID_LOTE = ? and coalesce(p.ST_PETICIONAMENTO, 0) = 0"));
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime protocolo = QDateTime::fromString(QStringLiteral("2024-03-25 14:30:15"), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        TEscritaNua escrita(db);
        // The answers of the kits given, written by batched statements.
        const auto responder = [&](const QVariantList &peticionamentos, const QVariantList &execucoes,
                                   const QVariantList &chaves, const QVariantList &numeros, const QVariantList &cnjs) {
            const qsizetype n = peticionamentos.size();
            escrita.Lote(QStringLiteral("insert into KOLT_PETICIONAMENTO_LOG (ID_PETICIONAMENTO_LOG, ID_SESSAO, ID_ORIGEM, "
                                        "TP_ORIGEM, DT_ENVIO, DS_FUNCAO) values (?, ?, ?, ?, ?, ?)"),
                         {chaves, ColunaRepetida(-1, n), peticionamentos, ColunaRepetida(0, n), ColunaRepetida(agora, n),
                          ColunaRepetida(QStringLiteral("Ajuizamento"), n)});
            escrita.Lote(QStringLiteral("update KOLT_PETICIONAMENTO_LOG set DT_RETORNO = ? where ID_PETICIONAMENTO_LOG = ?"),
                         {ColunaRepetida(agora, n), chaves});
            escrita.Lote(QStringLiteral("update KOLT_EXECUCAO set DT_RETORNO_FORUM = ?, PR_EXECUCAO = ?, PR_EXECUCAO_ANO = ?, "
                                        "STATUS = (case when (STATUS = 2) then ? else STATUS end), ID_VARA = ?, "
                                        "ID_PROCURADOR = ?, ID_CARTORIO = 0, PROCESSO_CNJ = ? where ID_EXECUCAO = ?"),
                         {ColunaRepetida(protocolo, n), numeros, ColunaRepetida(2024, n), ColunaRepetida(0, n),
                          ColunaRepetida(0, n), ColunaRepetida(lotes.first().IdProcurador, n), cnjs, execucoes});
            escrita.Lote(QStringLiteral("update KOLT_LDIVIDA set D016 = 'S' where ID_EXECUCAO = ?"), {execucoes});
            escrita.Lote(QStringLiteral("update KOLT_PETICIONAMENTO set ST_ENVIO = 1, LOG_RETORNO = ?, DT_HR_PROTOCOLO = ?, "
                                        "ID_USUARIO = ?, ID_PROCURADOR = ?, ZIP_ENVIO = ? where ID_PETICIONAMENTO = ?"),
                         {ColunaRepetida(QVariant(QMetaType(QMetaType::QString)), n), ColunaRepetida(protocolo, n),
                          ColunaRepetida(Info.Codigo_Usuario, n), ColunaRepetida(lotes.first().IdProcurador, n),
                          ColunaRepetida(resposta, n), peticionamentos});
        };
        int enviados = 0;
        for (const TLoteEnvioKit &lote : lotes) {
            QVariantList peticionamentos;
            QVariantList execucoes;
            LerLinhasNuas(kits, {lote.IdProcurador, lote.IdLote}, [&](const QSqlQuery &q) {
                peticionamentos.append(q.value(0));
                execucoes.append(q.value(1));
            });
            QVariantList chaves;
            QVariantList numeros;
            QVariantList cnjs;
            for (int i = 0; i < peticionamentos.size(); ++i) {
                ExecutarLeituraNua(reivindicar, {peticionamentos.at(i)});
                if (reivindicar.numRowsAffected() != 1)
                    throw EKoltErro(QStringLiteral("um kit não foi reivindicado"));
                LerLinhasNuas(arquivos, {peticionamentos.at(i)});
                LerLinhasNuas(status, {execucoes.at(i)});
                LerLinhasNuas(impedidas, {execucoes.at(i), 0});
                chaves.append(chaveLog + enviados + 1);
                const QString cnj = Digitos(TTribunalImediatoBkit::Protocolo(++enviados)).left(25);
                cnjs.append(cnj);
                numeros.append(cnj.left(9));
                if (porKit) {
                    responder({peticionamentos.at(i)}, {execucoes.at(i)}, {chaves.last()}, {numeros.last()},
                              {cnjs.last()});
                    if (!escrita.Erro().isEmpty() || !db.commit() || !db.transaction())
                        throw EKoltErro(escrita.Erro().isEmpty() ? db.lastError().text() : escrita.Erro());
                }
            }
            if (!porKit)
                responder(peticionamentos, execucoes, chaves, numeros, cnjs);
            bool fecha = false;
            LerLinhasNuas(fechar, {lote.IdLote},
                     [&](const QSqlQuery &q) { fecha = q.value(0).toInt() > 0 && q.value(1).toInt() == 0; });
            if (fecha)
                escrita.Lote(QStringLiteral("update ZEQ_LOTE set STATUS = 3 where ID_LOTE = ?"), {{lote.IdLote}});
        }
        escrita.Auditoria(auditorias, QStringLiteral("Ajuizou execuções do lote através de ajuizamento eletrônico."), agora);
        if (!escrita.Erro().isEmpty()) {
            db.rollback();
            throw EKoltErro(escrita.Erro());
        }
        db.commit();
    };
}

// ---- The renderer

std::function<void()> bkit_RenderizarPeticoes()
{
    QList<int> execucoes;
    QSqlQuery q(bkit_Db());
    q.exec(QStringLiteral("select ID_EXECUCAO from KOLT_EXECUCAO where ID_LOTE = %1 order by ID_EXECUCAO").arg(bkit_Lote));
    while (q.next())
        execucoes.append(q.value(0).toInt());
    if (execucoes.isEmpty())
        throw EKoltErro(QStringLiteral("o lote não tem execuções"));
    return [execucoes] {
        TdmGerarArquivosAjuizamento renderizador(0);
        for (int i = 0; i < bkit_Renderizadas; ++i)
            renderizador.Peticao(bkit_LayoutPeticao, execucoes.at(i % execucoes.size()));
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TOpcoesGerador opcoes{0, bkit_Semente, false};
    opcoes.Execucoes = true;
    opcoes.DadosTribunal = true;
    opcoes.ProcessosLoteKits = bkit_Processos();
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_kits"),
                                   {{"gerar_kits", bkit_Gerar, bkit_GerarNu},
                                    {"enviar_kits", bkit_Enviar, [] { return bkit_EnviarNu(false); }},
                                    {"enviar_kits_commit_por_kit", bkit_Enviar, [] { return bkit_EnviarNu(true); }},
                                    {"pdfs_kit_200", bkit_RenderizarPeticoes, {}}},
                                   bkit_PrepararCopia);
}
