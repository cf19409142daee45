// The notaries' return file against the engine's own speed, on an embedded
// Firebird file, and on PostgreSQL too when KOLT_TEST_PG names a server,
// over the debt generator's set made property debts whose owners are their
// debtors, every debt the program may protest put into one confirmed lot:
//   - ler: a return file of one 600-character record per debt of the lot
//     read (each debt's protest row looked up, a log row written), beside
//     bare prepared reads of the same protest rows and a bare execBatch
//     insert of the same log rows;
//   - aplicar: the rows read applied to the lot, beside a bare execBatch
//     update of the same protest rows and of the lot.
// Each starts from its own copy of the set.
//   build/bench/bench/kolt_bench_retorno_protesto [--verbose] [--filtro=TEXTO]
// KOLT_BENCH_DIVIDAS sets how many debts are generated (100,000 when unset).

#include "Banco.h"
#include "BancoGeradoBench.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "DevedoresEnderecoBench.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "GeradorDividas.h"
#include "IndicesDesempenho.h"
#include "LoteExecucao.h"
#include "LotesProtesto.h"
#include "PassosKOLT.h"
#include "ProtestoBench.h"
#include "RetornoProtesto.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>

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
    return texto + QString(600, u'9') + QStringLiteral("\r\n");
}

std::function<void()> brp_Ler()
{
    const TLoteRetorno lote = brp_Lote();
    const QString arquivo = brp_Arquivo(lote.Dividas);
    const TLoteProtesto dados = TLotesProtesto::Ler(lote.Lote);
    return [=] {
        const TLeituraRetornoProtesto leitura =
            LerRetornoProtesto(TTipoRetornoProtesto::Retorno, arquivo, brp_NomeRetorno, dados, nullptr);
        if (leitura.Linhas.size() != lote.Dividas.size() || !leitura.Parada.isEmpty())
            throw EKoltErro(QStringLiteral("o arquivo não foi lido inteiro: %1").arg(leitura.Parada));
    };
}

// A detail's field as read: its positions, trimmed.
QString brp_Lido(const QString &linha, int posicao, int largura)
{
    return linha.mid(posicao - 1, largura).trimmed();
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
            historicos.append(QStringLiteral("Importar Retorno (TXT)\r\n\r\nID_PROTESTO_DIVIDA    = %1\r\n"
                                             "ID_PESSOA             = %2 - %3\r\nCD_PROTOCOLO_CARTORIO = %4\r\n"
                                             "VL_TITULO             = %5\r\n")
                                  .arg(buscar.value(5).toString(), buscar.value(6).toString(),
                                       buscar.value(7).toString(), brp_Lido(linha, 448, 10),
                                       brp_Lido(linha, 247, 14)));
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

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    return ExecutarComparacaoBench(argc, argv, TOpcoesGerador{0, brp_Semente, false},
                                   QStringLiteral("kolt_bench_retorno_protesto"),
                                   {{"ler", brp_Ler, brp_LerNua}, {"aplicar", brp_Aplicar, brp_AplicarNua}},
                                   [] { PrepararProtestoBench(true); });
}
