// The notaries' return file against the engine's own speed, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server,
// over the debt generator's set made property debts whose owners are their
// debtors, every debt the program may protest put into one confirmed lot:
//   - ler: a return file of one 600-character record per debt of the lot
//     read (each debt's protest row looked up, a log row written), beside
//     bare prepared reads of the same protest rows and a bare execBatch
//     insert of the same log rows;
//   - aplicar: the rows read applied to the lot, beside a bare execBatch
//     update of the same protest rows and of the lot;
//   - baixar: the return file downloaded from the centre's double over TLS
//     on 127.0.0.1 (a certificate of its own, trusted through the
//     authorities' folder), timed alone: the network call apart from
//     reading and applying.
// Each starts from its own copy of the set.
//   build/bench/bench/kolt_bench_retorno_protesto [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "ConfiguracaoProtesto.h"
#include "DevedoresEnderecoBench.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "LoteExecucao.h"
#include "LotesProtesto.h"
#include "PassosKOLT.h"
#include "ProtestoBench.h"
#include "RetornoProtesto.h"
#include "ServicoProtesto.h"
#include "ServidorTlsBench.h"
#include "ServidorTlsTeste.h"

#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QSqlError>
#include <QSqlQuery>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

constexpr quint32 brp_Semente = 1;
const QString brp_NomeLote = QStringLiteral("B9992503.241");
const QString brp_NomeRetorno = QStringLiteral("R9992503.241");

// One lot of every debt the program may protest, generated and confirmed:
// its id and its debts.
struct TLoteRetorno
{
    int Lote = 0;
    QList<int> Dividas;
};

TLoteRetorno brp_Lote()
{
    TLoteRetorno r;
    r.Lote = TLotesProtesto::NovoLote(ParametrosProtestoBench());
    TLotesProtesto::AdicionarDividas(r.Lote, QStringLiteral("A.D000 > 0"), 0, false);
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update KOLT_PROTESTO set TP_LOTE = 3, ID_SEQUENCIA = 1, NOME_ARQUIVO = :NOME "
                               "where ID_PROTESTO = :LOTE"),
                {{QStringLiteral("NOME"), brp_NomeLote}, {QStringLiteral("LOTE"), r.Lote}});
    r.Dividas = InteirosSQL(AliasPadrao,
                            QStringLiteral("select ID_DIVIDA from KOLT_PROTESTO_DIVIDA where ID_PROTESTO = :LOTE "
                                           "order by ID_DIVIDA"),
                            {{QStringLiteral("LOTE"), r.Lote}});
    return r;
}

// A field laid at its position (from 1) of a record.
void brp_Campo(QString &linha, int posicao, const QString &valor)
{
    linha.replace(posicao - 1, valor.size(), valor);
}

// The return file: header, a protested debt's record each, trailer.
QString brp_Arquivo(const QList<int> &dividas)
{
    QString texto = QString(600, u'0') + QStringLiteral("\r\n");
    texto.reserve(602 * (dividas.size() + 2));
    for (const int divida : dividas) {
        QString linha(600, u' ');
        linha[0] = u'1';
        brp_Campo(linha, 199, QString::number(divida));
        brp_Campo(linha, 247, QStringLiteral("00000000012345"));
        brp_Campo(linha, 261, QStringLiteral("00000000012345"));
        brp_Campo(linha, 446, QStringLiteral("01"));
        brp_Campo(linha, 448, QStringLiteral("%1").arg(divida, 10, 10, QChar(u'0')));
        brp_Campo(linha, 458, QStringLiteral("2"));
        brp_Campo(linha, 459, QStringLiteral("26032024"));
        brp_Campo(linha, 467, QStringLiteral("0000001250"));
        brp_Campo(linha, 478, QStringLiteral("05042024"));
        brp_Campo(linha, 508, QStringLiteral("0000000500"));
        brp_Campo(linha, 524, QStringLiteral("0000000300"));
        brp_Campo(linha, 568, QStringLiteral("0000000150"));
        texto += linha + QStringLiteral("\r\n");
    }
    return texto + QString(596, u'9') + QStringLiteral("%1").arg(dividas.size() + 2, 4, 10, QChar(u'0'))
        + QStringLiteral("\r\n");
}

std::function<void()> brp_Ler()
{
    const TLoteRetorno lote = brp_Lote();
    const QString arquivo = brp_Arquivo(lote.Dividas);
    const TLoteProtesto dados = TLotesProtesto::Ler(lote.Lote);
    return [=] {
        const TLeituraRetornoProtesto leitura =
            LerRetornoProtesto(TTipoRetornoProtesto::Retorno, arquivo, brp_NomeRetorno, dados, nullptr);
        if (leitura.Linhas.size() != lote.Dividas.size())
            throw EKoltErro(QStringLiteral("o arquivo não foi lido inteiro"));
    };
}

// A detail's field as read: its positions, trimmed.
QString brp_Lido(const QString &linha, int posicao, int largura)
{
    return linha.mid(posicao - 1, largura).trimmed();
}

// The log text the program writes for a record of the return file, the
// stored fields first (ids and debtor), the rest read from the record: the
// same length as the program's, so both sides fill the same pages.
QString brp_HistoricoNu(const QString &linha, const QList<QPair<const char *, QString>> &guardados,
                        const QString &agora, const QString &ocorrencia)
{
    const QString crlf = QStringLiteral("\r\n");
    QString texto = QStringLiteral("Importar Retorno (TXT)") + crlf + crlf;
    const auto item = [&](const char *rotulo, const QString &valor) {
        texto += QString::fromLatin1(rotulo).leftJustified(22) + QStringLiteral("= ") + valor + crlf;
    };
    for (const auto &[rotulo, valor] : guardados)
        item(rotulo, valor);
    const auto data = [&](int posicao) {
        const QString d = brp_Lido(linha, posicao, 8);
        return d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4);
    };
    const auto valor = [&](int posicao, int largura) {
        const QString v = QString::number(brp_Lido(linha, posicao, largura).toLongLong());
        return (v.size() > 2 ? v.chopped(2) : QStringLiteral("0")) + u',' + v.right(2).rightJustified(2, u'0');
    };
    item("ID_CARTORIO", QString::number(brp_Lido(linha, 446, 2).toInt()));
    item("CD_PROTOCOLO_CARTORIO", linha.mid(447, 10));
    item("DT_OCORRENCIA", data(478));
    item("DT_PROTESTO", data(459));
    item("VL_CUSTAS_PROTESTO", valor(467, 10));
    item("VL_CUSTAS_CARTORIO", valor(508, 10));
    item("VL_DESPESAS", valor(524, 10));
    item("VL_TITULO", valor(247, 14));
    item("VL_SALDO", valor(261, 14));
    item("VL_DEMAIS_DESPESAS", valor(568, 10));
    item("DT_CONFIRMACAO", agora);
    item("DT_RETORNO", agora);
    texto += crlf;
    item("TP_OCORRENCIA", brp_Lido(linha, 458, 1) + QStringLiteral(" - ") + ocorrencia);
    for (const char *erro : {"ID_ERRO_1", "ID_ERRO_2", "ID_ERRO_3", "ID_ERRO_4", "ID_ERRO_5"})
        item(erro, QString());
    return texto + u' ';
}

std::function<void()> brp_LerNua()
{
    const TLoteRetorno lote = brp_Lote();
    const QString arquivo = brp_Arquivo(lote.Dividas);
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        db.transaction();
        QSqlQuery buscar(db);
        buscar.setForwardOnly(true);
        buscar.prepare(QStringLiteral(
            "select PD.ID_PROTESTO, PD.ID_CARTORIO, PD.CD_PROTOCOLO_CARTORIO, PD.DT_CONFIRMACAO, PD.DT_RETORNO, "
            "PD.ID_PROTESTO_DIVIDA, PD.ID_PESSOA, P.NOME_RAZAO from KOLT_PROTESTO_DIVIDA PD "
            "left join ROJ_PESSOA P on (P.ID_PESSOA = PD.ID_PESSOA) where PD.ID_DIVIDA = ? and PD.ID_PROTESTO = ?"));
        const QStringList linhas = arquivo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        const QDateTime agora = QDateTime::currentDateTime();
        QSqlQuery descricao(db);
        descricao.exec(QStringLiteral("select DS_OCORRENCIA_TP from KOLT_PROTESTO_OCORRENCIA_TP "
                                      "where CD_OCORRENCIA_TP = '2'"));
        const QString ocorrencia = descricao.next() ? descricao.value(0).toString() : QString();
        QVariantList datas, usuarios, lotes, sequencias, dividas, protestos, chaves, ocorrencias, historicos;
        for (qsizetype i = 1; i + 1 < linhas.size(); ++i) {
            const QString &linha = linhas.at(i);
            const int divida = brp_Lido(linha, 199, 15).toInt();
            buscar.addBindValue(divida);
            buscar.addBindValue(lote.Lote);
            if (!buscar.exec() || !buscar.next())
                throw EKoltErro(buscar.lastError().text());
            datas.append(agora);
            usuarios.append(1);
            lotes.append(QVariant(QMetaType::fromType<int>()));
            sequencias.append(1);
            dividas.append(divida);
            protestos.append(buscar.value(0));
            chaves.append(buscar.value(5));
            ocorrencias.append(brp_Lido(linha, 458, 1));
            historicos.append(brp_HistoricoNu(
                linha, {{"ID_PROTESTO_DIVIDA", buscar.value(5).toString()},
                        {"ID_PROTESTO", buscar.value(0).toString()},
                        {"ID_DIVIDA", QString::number(divida)},
                        {"ID_PESSOA", buscar.value(6).toString() + QStringLiteral(" - ") + buscar.value(7).toString()}},
                agora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), ocorrencia));
        }
        TEscritaNua escrita(db);
        escrita.Lote(QStringLiteral("insert into KOLT_PROTESTO_LOG (DATA, ID_USUARIO, ID_LOTE, ID_SEQUENCIA, ID_DIVIDA, "
                                    "ID_PROTESTO, ID_PROTESTO_DIVIDA, TP_OCORRENCIA, HISTORICO) "
                                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {datas, usuarios, lotes, sequencias, dividas, protestos, chaves, ocorrencias, historicos});
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
        db.commit();
    };
}

std::function<void()> brp_Aplicar()
{
    const TLoteRetorno lote = brp_Lote();
    const TLeituraRetornoProtesto leitura = LerRetornoProtesto(
        TTipoRetornoProtesto::Retorno, brp_Arquivo(lote.Dividas), brp_NomeRetorno, TLotesProtesto::Ler(lote.Lote), nullptr);
    return [=] {
        const TAplicacaoRetornoProtesto r = AplicarRetornoProtesto(TTipoRetornoProtesto::Retorno, lote.Lote,
                                                                   leitura.Linhas, nullptr);
        if (r.Aplicadas != lote.Dividas.size())
            throw EKoltErro(QStringLiteral("o arquivo não foi aplicado inteiro"));
    };
}

std::function<void()> brp_AplicarNua()
{
    const TLoteRetorno lote = brp_Lote();
    // The log rows the reading left, as the program's run has them.
    LerRetornoProtesto(TTipoRetornoProtesto::Retorno, brp_Arquivo(lote.Dividas), brp_NomeRetorno,
                       TLotesProtesto::Ler(lote.Lote), nullptr);
    const qsizetype n = lote.Dividas.size();
    QVariantList dividas;
    for (const int d : lote.Dividas)
        dividas.append(d);
    QVariantList protocolos;
    for (const int d : lote.Dividas)
        protocolos.append(QStringLiteral("%1").arg(d, 10, 10, QChar(u'0')));
    const QDateTime agora = QDateTime::currentDateTime();
    const QDateTime protocolo(QDate(2024, 3, 26), QTime(0, 0));
    const QDateTime ocorrencia(QDate(2024, 4, 5), QTime(0, 0));
    QSqlDatabase db = QSqlDatabase::database(AliasPadrao, false);
    return [=]() mutable {
        db.transaction();
        TEscritaNua escrita(db);
        const QVariant nulo(QMetaType::fromType<int>());
        escrita.Lote(QStringLiteral(
                         "update KOLT_PROTESTO_DIVIDA set ID_CARTORIO = ?, CD_PROTOCOLO_CARTORIO = ?, TP_OCORRENCIA = ?, "
                         "DT_OCORRENCIA = ?, DT_PROTESTO = ?, VL_CUSTAS_PROTESTO = ?, VL_CUSTAS_CARTORIO = ?, "
                         "VL_DESPESAS = ?, VL_TITULO = ?, VL_SALDO = ?, VL_DEMAIS_DESPESAS = ?, "
                         "DT_CONFIRMACAO = coalesce(?, DT_CONFIRMACAO), DT_RETORNO = coalesce(?, DT_RETORNO), "
                         "ID_ERRO_1 = ?, ID_ERRO_2 = ?, ID_ERRO_3 = ?, ID_ERRO_4 = ?, ID_ERRO_5 = ? "
                         "where ID_DIVIDA = ? and ID_PROTESTO = ?"),
                     {QVariantList(n, 1), protocolos, QVariantList(n, QStringLiteral("2")), QVariantList(n, ocorrencia),
                      QVariantList(n, protocolo), QVariantList(n, 12.5), QVariantList(n, 5.0), QVariantList(n, 3.0),
                      QVariantList(n, 123.45), QVariantList(n, 123.45), QVariantList(n, 1.5), QVariantList(n, agora),
                      QVariantList(n, agora), QVariantList(n, nulo), QVariantList(n, nulo), QVariantList(n, nulo),
                      QVariantList(n, nulo), QVariantList(n, nulo), dividas, ColunaRepetida(lote.Lote, n)});
        escrita.Lote(QStringLiteral("update KOLT_PROTESTO set TP_LOTE = ? where ID_PROTESTO = ?"), {{4}, {lote.Lote}});
        if (!escrita.Erro().isEmpty())
            throw EKoltErro(escrita.Erro());
        db.commit();
    };
}

// The notaries' centre's double over TLS on 127.0.0.1: every call gets the
// return file in a SOAP answer. Its certificate is trusted through an
// authorities' folder of its own; the client sends the stored credentials
// as it does to the centre.
class TCentralRetornoBench
{
public:
    static inline const QString Usuario = QStringLiteral("apresentante999");
    static inline const QString Senha = QStringLiteral("s3nh@bench");

    explicit TCentralRetornoBench(const QString &arquivo)
        : TCentralRetornoBench(ServidorBench(), arquivo)
    {
    }

    // The whole endpoint of São Paulo's centre on the double.
    TEnderecoProtesto Endereco() const
    {
        TEnderecoProtesto e;
        e.Url = QStringLiteral("https://127.0.0.1:%1/crasp/xml/protestos.php").arg(FServidor.Porta());
        e.PastaAutoridades = FPasta.path();
        return e;
    }

private:
    TCentralRetornoBench(const std::pair<QByteArray, QByteArray> &certificado, const QString &arquivo)
        : FServidor(QSslCertificate(certificado.first), QSslKey(certificado.second, QSsl::Rsa))
        , FPedidos(&FServidor)
        , FResposta(Resposta(arquivo))
    {
        GravarArquivoInteiro(QDir(FPasta.path()).filePath(QStringLiteral("central.pem")), certificado.first);
        FServidor.AoReceber = [this](QSslSocket *socket) { FPedidos.Receber(socket); };
        FPedidos.AoCompletar = [this](QSslSocket *socket, const QByteArray &, const QByteArray &) {
            Responder(socket, 200, FResposta);
        };
    }

    static QByteArray Resposta(const QString &arquivo)
    {
        QString texto = arquivo;
        texto.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"))
            .replace(u'\r', QStringLiteral("&#13;"));
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
                              "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
                              "<ns1:RetornoResponse xmlns:ns1=\"urn:server.cra\"><return>%1</return>"
                              "</ns1:RetornoResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>")
            .arg(texto)
            .toUtf8();
    }

    static void Responder(QSslSocket *socket, int status, const QByteArray &corpo)
    {
        socket->write("HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Erro")
                      + "\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
                      + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
        socket->disconnectFromHost();
    }

    QTemporaryDir FPasta;
    TServidorTlsTeste FServidor;
    TPedidosSoapTeste FPedidos;
    QByteArray FResposta;
};

std::function<void()> brp_Baixar()
{
    const TLoteRetorno lote = brp_Lote();
    const QString arquivo = brp_Arquivo(lote.Dividas);
    TConfiguracaoProtesto configuracao = LerConfiguracaoProtesto();
    configuracao.Usuario = TCentralRetornoBench::Usuario;
    configuracao.Senha = TCentralRetornoBench::Senha;
    SalvarConfiguracaoProtesto(configuracao);
    const auto central = std::make_shared<TCentralRetornoBench>(arquivo);
    const auto servico = std::make_shared<TServicoProtesto>(central->Endereco());
    const TLoteProtesto dados = TLotesProtesto::Ler(lote.Lote);
    // The double lives as long as the measured call: the call holds it.
    return [central, servico, dados, arquivo] {
        const TDownloadProtesto download = BaixarArquivoProtesto(TTipoRetornoProtesto::Retorno, dados, *servico);
        if (!download.Arquivo || download.Texto.size() != arquivo.size())
            throw EKoltErro(QStringLiteral("o arquivo de retorno não veio inteiro: %1")
                                .arg(download.Resposta.Aviso.isEmpty() ? download.Resposta.Codigo
                                                                       : download.Resposta.Aviso));
    };
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, brp_Semente, false},
                                   QStringLiteral("kolt_bench_retorno_protesto"),
                                   {{"ler", brp_Ler, brp_LerNua}, {"aplicar", brp_Aplicar, brp_AplicarNua},
                                    {"baixar", brp_Baixar, {}}},
                                   [] { PrepararProtestoBench(true); });
}
