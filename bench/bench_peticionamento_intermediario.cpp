// Intermediate petitions sent for a list of executions against the engine's
// own speed, on an embedded Firebird file, and on PostgreSQL too when
// KOLT_TEST_PG names a server, over the debt generator's set with its
// execution data (up to 1,000 executions, the first by key):
//   - enviar_peticoes: the lot run of the petition editor, one template (a
//     petition PDF, a power of attorney and a CDA placeholder, stay of the
//     execution asked) sent for every execution to a court that answers at
//     once in this process; the CDAs are the small PDF made before the
//     clock. Each execution: its parties and debts read, its row claimed
//     at 4 with the message and archive, the call logged, the answer, the
//     legal situation and its memory row written in one unit. Beside it
//     the bare side: the same reads and writes by prepared statements in
//     one transaction, with a message and archive of the same size built
//     before the clock;
//   - pdfs_cda_200: 200 CDAs rendered from a small stored layout by the
//     program's renderer (PDFs per second), timed alone.
// The round trip to the São Paulo court's double (signing, TLS, the
// reply's archive) is kolt_bench_tribunal's.
//   build/bench/bench/kolt_bench_peticionamento_intermediario [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset;
// about one execution per ten debts), KOLT_BENCH_EXECUCOES how many are sent.

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "ConfiguracaoAjuizamento.h"
#include "ConfiguracaoLocalTribunal.h"
#include "ConjuntoDados.h"
#include "Dialeto.h"
#include "Excecoes.h"
#include "ExecucaoLote.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "Info.h"
#include "LayoutCamposBench.h"
#include "LeituraNuaBench.h"
#include "PeticionamentoBench.h"
#include "PeticionamentoIntermediario.h"
#include "RelToPDF.h"
#include "TJSPPetInter.h"
#include "TJSPWebService.h"
#include "ZipArquivo.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>
#include <memory>

namespace {

constexpr quint32 bpi_Semente = 1;
// The executions of a run: KOLT_BENCH_EXECUCOES, else 1,000.
int bpi_QuantasExecucoes()
{
    const int pedidas = qEnvironmentVariableIntValue("KOLT_BENCH_EXECUCOES");
    return pedidas > 0 ? pedidas : 1000;
}
constexpr int bpi_Classe = 1116;
constexpr int bpi_LayoutCDA = 990201;
constexpr int bpi_Renderizadas = 200;

// A small CDA, rendered once from the layout.
QByteArray bpi_Pdf;

QSqlDatabase bpi_Db()
{
    return QSqlDatabase::database(AliasPadrao, false);
}

// ---- The copy: what the generated set (the base schema) lacks

// The petition's columns, the execution's legal situation and the court
// call log, which upgrade steps add.
void bpi_CriarTabelas()
{
    QSqlDatabase db = bpi_Db();
    const QString binario = ComparacaoBench::Postgres() ? QStringLiteral("bytea") : QStringLiteral("blob sub_type 0");
    const QList<std::pair<QString, QString>> colunas = {
        {QStringLiteral("ID_LAYOUT_PETICAO"), QStringLiteral("integer")},
        {QStringLiteral("TP_PETICIONAMENTO"), QStringLiteral("smallint")},
        {QStringLiteral("TP_PETICAO_DIVERSA"), QStringLiteral("integer")},
        {QStringLiteral("XML_TJ"), binario},
        {QStringLiteral("XML_PARAMS_LAYOUT"), binario}};
    for (const auto &[coluna, tipo] : colunas)
        if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_PETICIONAMENTO"), coluna))
            ExecutarTexto(db, QStringLiteral("alter table KOLT_PETICIONAMENTO add %1 %2").arg(coluna, tipo));
    if (!ExisteCampo(AliasPadrao, QStringLiteral("KOLT_EXECUCAO"), QStringLiteral("ST_JURIDICO")))
        ExecutarTexto(db, QStringLiteral("alter table KOLT_EXECUCAO add ST_JURIDICO smallint default 1 not null"));
    CriarLogTribunalBench();
}

void bpi_PrepararCopia()
{
    Info.Cliente.Estado = QStringLiteral("SP");
    GravarConfiguracao(1, QStringLiteral("53"));
    GravarConfiguracao(5, QStringLiteral("7750"));
    GravarConfiguracao(6, QStringLiteral("Prefeitura de Medição"));
    CriarTravasBench();
    bpi_CriarTabelas();
    CriarIndicesDesempenho(AliasPadrao);
    AjustarChavesPeticionamentoBench();
    if (ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_TJSP_CLASSETPPARTE where ID_CLASSE = %1")
                                       .arg(bpi_Classe),
                      {})
            .toInt()
        == 0) {
        for (const auto &[id, parte] : {std::pair{1, "Exequente"}, std::pair{2, "Executado"}})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into KOLT_TJSP_CLASSETPPARTE (ID_CLASSE, ID_PARTE, DS_PARTE) values (:C, :P, :D)"),
                        {{QStringLiteral("C"), bpi_Classe}, {QStringLiteral("P"), id},
                         {QStringLiteral("D"), QString::fromUtf8(parte)}});
    }
    GravarLayoutCamposBench(bpi_LayoutCDA, 11, QStringLiteral("CDA"), {QStringLiteral("ID_DIVIDA")});
    if (bpi_Pdf.isEmpty()) {
        TConjuntoDados dados(QStringLiteral("qryDivida"));
        dados.DefinirSQL(QStringLiteral("select min(D000) as ID_DIVIDA from KOLT_LDIVIDA"));
        dados.Abrir();
        RelToPDF(bpi_LayoutCDA, dados, bpi_Pdf);
    }
}

// The executions of the run: the first by key that have debts.
QList<TLotePeticionamento> bpi_Execucoes()
{
    QList<TLotePeticionamento> execucoes;
    QSqlQuery q(bpi_Db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select GE.ID_EXECUCAO, GE.PROCESSO_CNJ, GE.ID_PROCURADOR from KOLT_EXECUCAO GE "
                               "where exists (select 1 from KOLT_LDIVIDA GL where GL.ID_EXECUCAO = GE.ID_EXECUCAO) "
                               "order by GE.ID_EXECUCAO")))
        throw EKoltErro(q.lastError().text());
    while (execucoes.size() < bpi_QuantasExecucoes() && q.next())
        execucoes.append({q.value(1).toString(), TDadosExecucao(q.value(0).toInt(), q.value(2).toInt(), 0)});
    if (execucoes.isEmpty())
        throw EKoltErro(QStringLiteral("o conjunto gerado não tem execuções"));
    return execucoes;
}

// ---- The program

// A court that accepts every petition at once, in this process: its answer
// carries a protocol of its own for each and a reply archive.
class TTribunalImediatoBpi : public TTJSPWebService
{
public:
    TTribunalImediatoBpi()
        : TTJSPWebService(QStringLiteral("https://127.0.0.1/"), TConfiguracaoLocalTribunal())
    {
    }

    bool SolicitaLogon(const QString &) override { return true; }
    bool Intermediaria(TTJSPPetInter &, const QString &) override
    {
        ++FProtocolos;
        FLastCodigo = 0;
        FResposta = QStringLiteral("<Protocolo>WEB%1</Protocolo><DataHora>2024-03-25 14:30:15</DataHora>").arg(FProtocolos);
        FLastZip = std::make_unique<TZipArquivo>(Resposta());
        return true;
    }

    static QByteArray Resposta()
    {
        TZipArquivo zip;
        zip.Adicionar(QStringLiteral("Resposta.xml"),
                      QByteArrayLiteral("<Resposta><Mensagem><Codigo>0</Codigo></Mensagem></Resposta>"));
        return zip.Salvar();
    }

private:
    int FProtocolos = 0;
};

TServicosPeticionamento bpi_Servicos()
{
    TServicosPeticionamento s = TServicosPeticionamento::Padrao();
    s.CriarCliente = [](std::unique_ptr<TTJWebService> &cliente) {
        cliente = std::make_unique<TTribunalImediatoBpi>();
        return true;
    };
    s.ValidarProcurador = [](int procurador) { return procurador; };
    s.ProcuradorLogado = [] { return 1; };
    s.CertificadoInstituicao = [] { return QString(); };
    s.CertificadoProcurador = [] { return QString(); };
    s.Esperar = [](int) {};
    s.Renderizar = [](int, TConjuntoDados &, QStringList &, int &paginas) {
        paginas = 1;
        return bpi_Pdf;
    };
    return s;
}

// The template of the run, as the clerk leaves it in the editor.
std::unique_ptr<TPeticionamentoIntermediario> bpi_Modelo()
{
    auto modelo = std::make_unique<TPeticionamentoIntermediario>(false, bpi_Servicos());
    modelo->setTipoClassePeticao(bpi_Classe);
    modelo->setPedidoPeticionamento(1);
    modelo->AdicionarArquivoAvulso(bpi_Pdf, QStringLiteral("Petição"), true, 0);
    modelo->AdicionarArquivoAvulso(bpi_Pdf, QStringLiteral("Procuração.pdf"), false, 12);
    modelo->AdicionarLayoutCDA(bpi_LayoutCDA, QStringLiteral("CDA"));
    TConjuntoDados &arquivos = modelo->cdsArquivos();
    for (arquivos.Primeiro(); !arquivos.Fim(); arquivos.Proximo()) {
        arquivos.Editar();
        arquivos.DefinirValor(QStringLiteral("TIPO"), 12);
        arquivos.Gravar();
    }
    TConjuntoDados &partes = modelo->qryTiposParte();
    const QStringList nomes = {QStringLiteral("Prefeitura de Medição"), TPeticionamentoIntermediario::MarcaDevedor};
    int i = 0;
    for (partes.Primeiro(); !partes.Fim() && i < nomes.size(); partes.Proximo(), ++i) {
        partes.Editar();
        partes.DefinirValor(QStringLiteral("DS_NOMEPARTE"), nomes.at(i));
        partes.Gravar();
    }
    return modelo;
}

std::function<void()> bpi_Enviar()
{
    const QList<TLotePeticionamento> execucoes = bpi_Execucoes();
    return [execucoes] {
        auto modelo = bpi_Modelo();
        TExecucaoLote lote(AliasPadrao, nullptr);
        const TResultadoLote resultado = ExecutarLotePeticionamento(*modelo, execucoes, true, lote);
        if (!lote.Recusas().isEmpty())
            throw EKoltErro(lote.Recusas().first().Motivo);
        if (resultado.Concluidos != execucoes.size())
            throw EKoltErro(QStringLiteral("nem todas as petições foram enviadas"));
    };
}

// ---- The bare side

std::function<void()> bpi_EnviarNu()
{
    const QList<TLotePeticionamento> execucoes = bpi_Execucoes();
    const qlonglong chave =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(ID_PETICIONAMENTO), 0) from KOLT_PETICIONAMENTO"), {})
            .toLongLong();
    const qlonglong chaveLog =
        ValorUnicoSQL(AliasPadrao,
                      QStringLiteral("select coalesce(max(ID_PETICIONAMENTO_LOG), 0) from KOLT_PETICIONAMENTO_LOG"), {})
            .toLongLong();
    // A message, archive and file list of the program's sizes.
    TZipArquivo zip;
    for (const char *nome : {"Peticao.pdf", "Procuracao.pdf", "CDA1.pdf", "CDA2.pdf"})
        zip.Adicionar(QLatin1String(nome), bpi_Pdf);
    const QByteArray arquivo = zip.Salvar();
    const QByteArray xml(3072, 'x');
    const QByteArray dados(1536, 'x');
    const QByteArray resposta = TTribunalImediatoBpi::Resposta();
    return [=] {
        QSqlDatabase db = bpi_Db();
        db.transaction();
        QSqlQuery partes(db);
        QSqlQuery dividas(db);
        QSqlQuery modelo(db);
        QSqlQuery inserir(db);
        QSqlQuery log(db);
        QSqlQuery retornoLog(db);
        QSqlQuery retorno(db);
        QSqlQuery memoria(db);
        QSqlQuery situacao(db);
        PrepararNua(partes, QStringLiteral(
            "select SP.NOME_RAZAO from KOLT_PARTES_PROCESSO GPP left join ROJ_PESSOA SP on (GPP.ID_PESSOA = SP.ID_PESSOA) "
            "where GPP.ID_EXECUCAO = ? and GPP.ID_PESSOA > 0 order by GPP.TP_PESSOA"));
        PrepararNua(dividas, QStringLiteral("select GL.D000 from KOLT_LDIVIDA GL where GL.ID_EXECUCAO = ? order by GL.D000"));
        PrepararNua(modelo, QStringLiteral("select GL.D000 from KOLT_LDIVIDA GL where GL.D000 = ?"));
        PrepararNua(inserir, QStringLiteral(
            "insert into KOLT_PETICIONAMENTO (ID_PETICIONAMENTO, ID_EXECUCAO, ID_USUARIO, ID_PROCURADOR, ST_PETICIONAMENTO, "
            "ST_ENVIO, XML_ENVIO, DT_HR_PROTOCOLO, RASCUNHO, TP_PETICIONAMENTO, ID_LAYOUT_PETICAO, ZIP_ENVIO_DADOS, "
            "ZIP_ENVIO, TP_PETICAO_DIVERSA) values (?, ?, ?, ?, 1, 4, ?, ?, 0, 1, 0, ?, ?, ?)"));
        PrepararNua(log, QStringLiteral("insert into KOLT_PETICIONAMENTO_LOG (ID_PETICIONAMENTO_LOG, ID_SESSAO, ID_ORIGEM, "
                                         "TP_ORIGEM, DT_ENVIO, DS_FUNCAO) values (?, -1, ?, 1, ?, 'Intermediaria')"));
        PrepararNua(retornoLog,
                     QStringLiteral("update KOLT_PETICIONAMENTO_LOG set DT_RETORNO = ? where ID_PETICIONAMENTO_LOG = ?"));
        PrepararNua(retorno, QStringLiteral(
            "update KOLT_PETICIONAMENTO set NR_PROTOCOLO = ?, DT_HR_PROTOCOLO = ?, ST_ENVIO = 1, XML_TJ = ?, "
            "ZIP_ENVIO = ? where ID_PETICIONAMENTO = ?"));
        PrepararNua(memoria, QStringLiteral(
            "insert into KOLT_EXECUCAO_M (CAMPO_CHAVE, CAMPO, DATA, USUARIO, ACAO, CONTEUDO_MODIFICADO, VALOR_ATUAL) "
            "select GE.ID_EXECUCAO, 'ST_JURIDICO', ?, ?, 'Alterado a Situação Jurídica', GE.ST_JURIDICO, '2' "
            "from KOLT_EXECUCAO GE where GE.ID_EXECUCAO = ? and GE.ST_JURIDICO <> 2"));
        PrepararNua(situacao, QStringLiteral("update KOLT_EXECUCAO set ST_JURIDICO = 2 where ID_EXECUCAO = ?"));
        const QDateTime agora = QDateTime::currentDateTime();
        const QDateTime protocolo(QDate(2024, 3, 25), QTime(14, 30, 15));
        for (int i = 0; i < execucoes.size(); ++i) {
            const QVariant execucao = execucoes.at(i).Dados.IDExecucao;
            const qlonglong id = chave + i + 1;
            LerLinhasNuas(partes, {execucao});
            QVariantList debitos;
            ExecutarLeituraNua(dividas, {execucao});
            while (dividas.next())
                debitos.append(dividas.value(0));
            for (const QVariant &divida : debitos)
                LerLinhasNuas(modelo, {divida});
            ExecutarLeituraNua(inserir, {id, execucao, Info.Codigo_Usuario, execucoes.at(i).Dados.IDProcurador, xml, agora, dados,
                                   arquivo, bpi_Classe});
            ExecutarLeituraNua(log, {chaveLog + i + 1, id, agora});
            ExecutarLeituraNua(retornoLog, {agora, chaveLog + i + 1});
            ExecutarLeituraNua(retorno,
                               {QStringLiteral("WEB%1").arg(i + 1), protocolo, QByteArray("<Resposta/>"), resposta, id});
            ExecutarLeituraNua(memoria, {agora, Info.Codigo_Usuario, execucao});
            ExecutarLeituraNua(situacao, {execucao});
        }
        db.commit();
    };
}

// ---- The renderer

std::function<void()> bpi_RenderizarCDAs()
{
    QVariantList dividas;
    QSqlQuery q(bpi_Db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO > 0 order by D000")))
        throw EKoltErro(q.lastError().text());
    while (dividas.size() < bpi_Renderizadas && q.next())
        dividas.append(q.value(0));
    if (dividas.isEmpty())
        throw EKoltErro(QStringLiteral("o conjunto não tem dívidas ajuizadas"));
    return [dividas] {
        TConjuntoDados dados(QStringLiteral("qryDadosDivida"));
        dados.DefinirSQL(QStringLiteral("select gl.d000 as id_divida from KOLT_LDIVIDA gl where gl.d000 = :id"));
        for (int i = 0; i < bpi_Renderizadas; ++i) {
            dados.Fechar();
            dados.DefinirParametro(QStringLiteral("id"), dividas.at(i % dividas.size()));
            dados.Abrir();
            QByteArray pdf;
            QStringList parametros;
            int paginas = 0;
            RelToPDF(bpi_LayoutCDA, dados, pdf, &parametros, &paginas);
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TOpcoesGerador opcoes{0, bpi_Semente, false};
    opcoes.Execucoes = true;
    return ExecutarComparacaoBench(argc, argv, opcoes, QStringLiteral("kolt_bench_petinter"),
                                   {{"enviar_peticoes", bpi_Enviar, bpi_EnviarNu},
                                    {"pdfs_cda_200", bpi_RenderizarCDAs, {}}},
                                   bpi_PrepararCopia);
}
