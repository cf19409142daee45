/*
 * Records increases and decreases on debt instalments and keeps, on each instalment, the net of
 * its rows still in force. The write paths check the access right first, then open a transaction,
 * write an occurrence, insert or flag the row, audit it, and confirm last. GravarSaldos follows
 * each row change, because it sums the rows again through Totais and Listar instead of adding a
 * difference. Aditar measures against the current balance of one instalment, AditarVarias against
 * the principal handed in for each. The column list, the reader and the insert depend on one
 * shared column order.
 */
#include "Aditamentos.h"

#include "Acessos.h"
#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "FuncoesDatas.h"
#include "FuncoesMatematicas.h"
#include "Info.h"
#include "ProcessoOcorrencia.h"
#include "TabelasModulo.h"

#include <QMetaType>
#include <QSet>
#include <QVariant>

namespace aditamentos {

const QString Modulo = QStringLiteral("KOLT");
const QString Chave = QStringLiteral("KOLT_GERE_BADIT");
constexpr int MotivoAditamento = 206;
constexpr int MotivoEstorno = 207;

// The order matters twice: Ler picks columns by position and Inserir lists its values in this same
// sequence. A new column has to be added in all three places.
const QString Colunas = QStringLiteral(
    "ID_ADITAMENTO, REF_LDIVIDA, REF_PARCELA, DT_LANCAMENTO, USUARIO, ESTORNO, TIPO_LANCAMENTO, "
    "PROCESSO_NUMERO, PROCESSO_ANO, VALOR, OBS, FORMA_DE_CALCULO, ID_CONTA");

TAditamento Ler(const TConsulta &c)
{
    // A null account or observation comes out as 0 or an empty text, because a null QVariant
    // converts that way. This matches the "0: none" of the Conta field.
    TAditamento a;
    a.Id = c.Valor(0).toInt();
    a.Divida = c.Valor(1).toInt();
    a.RefParcela = c.Valor(2).toInt();
    a.Lancamento = c.Valor(3).toDateTime();
    a.Usuario = c.Valor(4).toInt();
    a.Estornado = c.Valor(5).toString() == u"S";
    a.Tipo = c.Valor(6).toInt();
    a.ProcessoNumero = c.Valor(7).toString();
    a.ProcessoAno = c.Valor(8).toString();
    a.Valor = c.Valor(9).toDouble();
    a.Obs = c.Valor(10).toString();
    a.Forma = c.Valor(11).toInt();
    a.Conta = c.Valor(12).toInt();
    return a;
}

// An empty text passes, since the loop finds nothing to refuse. ConferirProcesso therefore tests
// for emptiness before it calls this.
bool SoDigitos(const QString &texto)
{
    for (const QChar c : texto)
        if (!c.isDigit())
            return false;
    return true;
}

// Refuses by exception, so a caller needs no result check. The callers run it before they open a
// transaction or write anything.
void ConferirDireito()
{
    if (!Acessos().Conferir(Chave))
        throw ERecusa(QStringLiteral("Aditamento"), QStringLiteral("Usuário não tem acesso ao lançamento de aditamentos."));
}

// Refuses a process or year that is missing or not made of digits.
void ConferirProcesso(const TNovoAditamento &novo, const QString &titulo, const QString &faltando)
{
    // The checks, the length limits included, look at the trimmed texts, and Inserir trims again
    // on writing, so what is stored is what was checked. " 123456 " passes as six digits.
    const QString numero = novo.ProcessoNumero.trimmed();
    const QString ano = novo.ProcessoAno.trimmed();
    // One amount is enough: value 0 with percentage 10 goes on, while both at 0 are refused.
    if (numero.isEmpty() || ano.isEmpty() || (novo.Valor <= 0 && novo.Porcentagem <= 0))
        throw ERecusa(titulo, faltando);
    if (!SoDigitos(numero) || !SoDigitos(ano) || numero.size() > 6 || ano.size() > 4)
        throw ERecusa(titulo, QStringLiteral("O Nº do Processo (até 6 dígitos) e o Ano (até 4 dígitos) aceitam somente números."));
    // The range applies only when a percentage was given, as 0 stands for an amendment by value. A
    // full 100 is refused, and so is 0.005.
    if (novo.Porcentagem > 0 && (novo.Porcentagem < 0.01 || novo.Porcentagem > 99.99))
        throw ERecusa(titulo, QStringLiteral("A porcentagem deve estar entre 0,01 e 99,99."));
    // The range test on Forma works because the three forms are the consecutive numbers 0 to 2,
    // which Totais also uses as array indexes. A form added later must keep the sequence and widen
    // Liquido.
    if (novo.Forma < aditamento::Rateio || novo.Forma > aditamento::Taxa
        || (novo.Tipo != aditamento::Acrescimo && novo.Tipo != aditamento::Decrescimo))
        throw ERecusa(titulo, QStringLiteral("Tipo de lançamento ou forma de cálculo inválida."));
}

// The row written, with the next key drawn in the caller's unit.
int Inserir(int divida, int parcela, const TNovoAditamento &novo, double valor)
{
    const int id = ProximoNumeroTravado(AliasPadrao, QStringLiteral("KOLT_DETALHE_ADITAMENTOS"),
                                        QStringLiteral("ID_ADITAMENTO"), false, QString());
    TConsulta insere(AliasPadrao);
    // The literal 'N' makes the new row count as in force at once, so the GravarSaldos call that
    // follows in the same unit already includes it.
    insere.Preparar(QStringLiteral("insert into KOLT_DETALHE_ADITAMENTOS (%1) values (:ID, :DIVIDA, :PARCELA, "
                                   ":LANCAMENTO, :USUARIO, 'N', :TIPO, :NUMERO, :ANO, :VALOR, :OBS, :FORMA, :CONTA)")
                        .arg(Colunas));
    insere.Vincular(QStringLiteral("ID"), id);
    insere.Vincular(QStringLiteral("DIVIDA"), divida);
    insere.Vincular(QStringLiteral("PARCELA"), parcela);
    insere.Vincular(QStringLiteral("LANCAMENTO"), ServerNow());
    insere.Vincular(QStringLiteral("USUARIO"), Info.Codigo_Usuario);
    insere.Vincular(QStringLiteral("TIPO"), novo.Tipo);
    insere.Vincular(QStringLiteral("NUMERO"), novo.ProcessoNumero.trimmed());
    insere.Vincular(QStringLiteral("ANO"), novo.ProcessoAno.trimmed());
    insere.Vincular(QStringLiteral("VALOR"), valor);
    // An empty observation is stored as null. The null carries the string type, so the parameter
    // keeps a type even without a value.
    insere.Vincular(QStringLiteral("OBS"), novo.Obs.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(novo.Obs));
    insere.Vincular(QStringLiteral("FORMA"), novo.Forma);
    // The account is written only with the form Taxa and a number above 0. With the other forms a
    // filled Conta is ignored and null is stored, without a refusal.
    insere.Vincular(QStringLiteral("CONTA"), novo.Forma == aditamento::Taxa && novo.Conta > 0
                                                 ? QVariant(novo.Conta)
                                                 : QVariant(QMetaType(QMetaType::Int)));
    insere.Executar();
    return id;
}

const QString ColunaSaldo[3] = {QStringLiteral("SALDO_ADITADO"), QStringLiteral("SALDO_IMPOSTO"),
                                QStringLiteral("SALDO_TAXA")};

} // namespace aditamentos

QList<TAditamento> TAditamentos::Listar(int divida, int parcela, bool estornados)
{
    // Without estornados, the second placeholder becomes a filter on ESTORNO = 'N', which Totais
    // relies on to leave reversed rows out. The key in the ordering settles rows that share the
    // same moment.
    TConsulta c(AliasPadrao);
    c.Preparar(QStringLiteral("select %1 from KOLT_DETALHE_ADITAMENTOS where REF_LDIVIDA = :DIVIDA "
                              "and REF_PARCELA = :PARCELA %2 order by DT_LANCAMENTO, ID_ADITAMENTO")
                   .arg(aditamentos::Colunas, estornados ? QString() : QStringLiteral("and ESTORNO = 'N'")));
    c.Vincular(QStringLiteral("DIVIDA"), divida);
    c.Vincular(QStringLiteral("PARCELA"), parcela);
    c.Executar();
    QList<TAditamento> lista;
    while (c.Proximo())
        lista.append(aditamentos::Ler(c));
    return lista;
}

// Adds up the rows in force by kind and by form. With principal 100, an increase of 20 in form 0
// and a decrease of 5 in form 1, the nets are 20, -5 and 0, and Saldo is 115.
TTotaisAditamento TAditamentos::Totais(int divida, int parcela, double principal)
{
    TTotaisAditamento t;
    for (const TAditamento &a : Listar(divida, parcela, false)) {
        // The clamp keeps a stored form outside 0 to 2 from indexing past the array: a 7 would
        // count as form 2, a -1 as form 0.
        const int forma = qBound(0, a.Forma, 2);
        // The sign comes from the kind, not from the stored value. A kind other than Decrescimo
        // counts as an increase.
        if (a.Tipo == aditamento::Decrescimo) {
            t.Decrescimo += a.Valor;
            t.Liquido[forma] -= a.Valor;
        } else {
            t.Acrescimo += a.Valor;
            t.Liquido[forma] += a.Valor;
        }
    }
    // Sums of doubles leave binary residue, such as 0.1 + 0.2, so each net is rounded before it is
    // stored or compared. Saldo is then built from the rounded nets.
    for (double &l : t.Liquido)
        l = RoundDec(l, 2);
    t.Acrescimo = RoundDec(t.Acrescimo, 2);
    t.Decrescimo = RoundDec(t.Decrescimo, 2);
    t.Saldo = RoundDec(principal + t.Liquido[0] + t.Liquido[1] + t.Liquido[2], 2);
    return t;
}

QList<QPair<int, QString>> TAditamentos::Contas(const QString &modulo, int parcela)
{
    // The path goes from the instalment to its carnê and from there to the competence that selects
    // the chart of accounts. A module without an instalment or carnê table gives an empty list.
    const TDicInfo dic = DicCamposLink(modulo);
    if (dic.Tabela_Parcelas.isEmpty() || dic.Tabela_Carnes.isEmpty())
        return {};
    // Table names cannot be bound as parameters, so they enter the query text through NomeSQL,
    // while the values are bound.
    const QString parcelas = NomeSQL(dic.Tabela_Parcelas);
    const QString carnes = NomeSQL(dic.Tabela_Carnes);
    const QString movimentos = NomeSQL(modulo + QStringLiteral("_MOVIMENTOS"));
    const QVariant carne = ValorUnicoSQL(AliasPadrao,
                                         QStringLiteral("select REFERENCIAL_CARNE from %1 where REFERENCIAL = :PARCELA")
                                             .arg(parcelas),
                                         {{QStringLiteral("PARCELA"), parcela}});
    const int refCarne = carne.toInt();
    const QString competencia =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select COMPETENCIA from %1 where REFERENCIAL = :CARNE").arg(carnes),
                      {{QStringLiteral("CARNE"), refCarne}})
            .toString();
    TConsulta c(AliasPadrao);
    // MARCA sorts the accounts used by the carnê's movements (0) before the active ones (1).
    // Because it differs, the union keeps an account found in both halves twice, and the loop
    // below drops the repeat. The first half does not ask for ATIVA, so an inactive account
    // already in use still appears.
    c.Preparar(QStringLiteral(
        "select 0 as MARCA, p.CONTA, p.DESCRICAO from ZEQ_PLANO_CONTAS p "
        "where p.MODULO = :MODULO and p.COMPETENCIA = :COMPETENCIA and p.TIPO = 1 "
        "and p.CONTA in (select m.CONTA from %1 m where m.REFERENCIAL_CARNE = :CARNE) "
        "union "
        "select 1 as MARCA, p.CONTA, p.DESCRICAO from ZEQ_PLANO_CONTAS p "
        "where p.MODULO = :MODULO2 and p.COMPETENCIA = :COMPETENCIA2 and p.TIPO = 1 and p.ATIVA = 'S' "
        "order by 1, 2, 3").arg(movimentos));
    c.Vincular(QStringLiteral("MODULO"), modulo);
    c.Vincular(QStringLiteral("COMPETENCIA"), competencia);
    c.Vincular(QStringLiteral("CARNE"), refCarne);
    c.Vincular(QStringLiteral("MODULO2"), modulo);
    c.Vincular(QStringLiteral("COMPETENCIA2"), competencia);
    c.Executar();
    QList<QPair<int, QString>> contas;
    QSet<int> vistas;
    while (c.Proximo()) {
        const int conta = c.Valor(1).toInt();
        // Only the account number is compared. If account 15 comes with marks 0 and 1, the row
        // with mark 0 and its description stay.
        if (vistas.contains(conta))
            continue;
        vistas.insert(conta);
        contas.append({conta, c.Valor(2).toString()});
    }
    return contas;
}

QString TAditamentos::ModuloDivida(int divida)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select D001 from KOLT_LDIVIDA where D000 = :DIVIDA"),
                         {{QStringLiteral("DIVIDA"), divida}})
        .toString()
        .trimmed();
}

// Rebuilds the three nets from the rows, so running it again without a row change gives the same
// result. It must come after the insert or the reversal it is meant to reflect.
void TAditamentos::GravarSaldos(int divida, int parcela)
{
    TTransacao unidade(AliasPadrao);
    // The instalment is locked before its rows are summed. Otherwise another amendment could
    // arrive between the sum and the update and be missing from the stored nets.
    if (!TravarLinha(AliasPadrao, QStringLiteral("KOLT_DETALHE"), {QStringLiteral("SALDO_ADITADO")},
                     {{QStringLiteral("REF_LDIVIDA"), divida}, {QStringLiteral("REF_PARCELA"), parcela}}))
        throw EKoltErro(QStringLiteral("A parcela %1 não é detalhe da dívida %2.").arg(parcela).arg(divida));
    // The principal is 0 because only the nets are used here; Saldo is not read.
    const TTotaisAditamento t = Totais(divida, parcela, 0);
    TConsulta grava(AliasPadrao);
    grava.Preparar(QStringLiteral("update KOLT_DETALHE set SALDO_ADITADO = :F0, SALDO_IMPOSTO = :F1, SALDO_TAXA = :F2 "
                                  "where REF_LDIVIDA = :DIVIDA and REF_PARCELA = :PARCELA"));
    grava.Vincular(QStringLiteral("F0"), t.Liquido[0]);
    grava.Vincular(QStringLiteral("F1"), t.Liquido[1]);
    grava.Vincular(QStringLiteral("F2"), t.Liquido[2]);
    grava.Vincular(QStringLiteral("DIVIDA"), divida);
    grava.Vincular(QStringLiteral("PARCELA"), parcela);
    grava.ExecutarUmaLinha();
    unidade.Confirmar();
}

int TAditamentos::Aditar(int divida, int parcela, double principal, const TNovoAditamento &novo)
{
    const QString titulo = QStringLiteral("Validar Aditamento");
    aditamentos::ConferirDireito();
    aditamentos::ConferirProcesso(novo, titulo,
                                  QStringLiteral("Os campos Nº do Processo, Ano e Valor / Porcentagem precisam ser preenchidos!"));
    TTransacao unidade(AliasPadrao);
    // The lock comes before the balance is read. With a balance of 100 and two simultaneous
    // decreases of 60, the second waits, then sees 40 and is refused.
    if (!TravarLinha(AliasPadrao, QStringLiteral("KOLT_DETALHE"), {QStringLiteral("SALDO_ADITADO")},
                     {{QStringLiteral("REF_LDIVIDA"), divida}, {QStringLiteral("REF_PARCELA"), parcela}}))
        throw EKoltErro(QStringLiteral("A parcela %1 não é detalhe da dívida %2.").arg(parcela).arg(divida));
    const double saldo = Totais(divida, parcela, principal).Saldo;
    // A percentage takes precedence when both amounts are filled. It is applied to the balance
    // after earlier amendments: 10 percent of 115 gives 11.50.
    const double valor = novo.Porcentagem > 0 ? RoundDec(novo.Porcentagem * saldo / 100, 2) : RoundDec(novo.Valor, 2);
    // The difference is rounded before the comparison, so a decrease equal to the balance is not
    // refused over a binary fraction. Increases have no upper limit here.
    if (novo.Tipo == aditamento::Decrescimo && RoundDec(saldo - valor, 2) < 0)
        throw ERecusa(titulo, QStringLiteral("Valor inválido do lançamento."));
    // The occurrence goes first; a process the protocol does not know does
    // not stop the amendment.
    GravaProc(aditamentos::Modulo, divida, aditamentos::MotivoAditamento,
              novo.ProcessoNumero.trimmed() + u'/' + novo.ProcessoAno.trimmed(), ServerNow(), novo.Obs, true, 0, 0,
              true, nullptr);
    const int id = aditamentos::Inserir(divida, parcela, novo, valor);
    TAuditoria().AuditarAcesso(aditamentos::Chave,
                               QStringLiteral("Inseriu o registro número %1 - Cadastro de Aditamentos").arg(id));
    GravarSaldos(divida, parcela);
    unidade.Confirmar();
    return id;
}

void TAditamentos::Estornar(int idAditamento)
{
    aditamentos::ConferirDireito();
    TTransacao unidade(AliasPadrao);
    // The values come back in the order requested, which the indexes 0 to 5 below depend on. The
    // flag is read under the lock, so of two reversals at once the second finds 'S' and is
    // refused.
    const auto linha =
        TravarLinha(AliasPadrao, QStringLiteral("KOLT_DETALHE_ADITAMENTOS"),
                    {QStringLiteral("REF_LDIVIDA"), QStringLiteral("REF_PARCELA"), QStringLiteral("ESTORNO"),
                     QStringLiteral("PROCESSO_NUMERO"), QStringLiteral("PROCESSO_ANO"), QStringLiteral("OBS")},
                    {{QStringLiteral("ID_ADITAMENTO"), idAditamento}});
    // A key that matches no row and a row already reversed get the same refusal. The test of linha
    // has to stay first, because the second part dereferences it.
    if (!linha || linha->at(2).toString() != u"N")
        throw ERecusa(QStringLiteral("Estornar Aditamento"),
                      QStringLiteral("O aditamento %1 não está em vigor para ser estornado.").arg(idAditamento));
    const int divida = linha->at(0).toInt();
    const int parcela = linha->at(1).toInt();
    // The reversal asks for no process of its own: its occurrence repeats the amendment's process
    // and observation under the reversal motive.
    GravaProc(aditamentos::Modulo, divida, aditamentos::MotivoEstorno,
              linha->at(3).toString().trimmed() + u'/' + linha->at(4).toString().trimmed(), ServerNow(),
              linha->at(5).toString(), true, 0, 0, true, nullptr);
    TConsulta estorna(AliasPadrao);
    // The row stays, and the new flag takes it out of what Totais sums. GravarSaldos below then
    // drops its value from the nets.
    estorna.Preparar(QStringLiteral("update KOLT_DETALHE_ADITAMENTOS set ESTORNO = 'S' where ID_ADITAMENTO = :ID"));
    estorna.Vincular(QStringLiteral("ID"), idAditamento);
    estorna.ExecutarUmaLinha();
    TAuditoria().AuditarAcesso(aditamentos::Chave,
                               QStringLiteral("Estornou o registro número %1 - Cadastro de Aditamentos").arg(idAditamento));
    GravarSaldos(divida, parcela);
    unidade.Confirmar();
}

QStringList TAditamentos::AditarVarias(int divida, const QList<TParcelaAditamento> &parcelas,
                                       const TNovoAditamento &novo)
{
    aditamentos::ConferirDireito();
    aditamentos::ConferirProcesso(novo, QStringLiteral("Aditamento"),
                                  QStringLiteral("Favor preencher Nº do Processo, Ano e Valor / Porcentagem."));
    const QString processo = novo.ProcessoNumero.trimmed() + u'/' + novo.ProcessoAno.trimmed();
    QStringList recusadas;
    TTransacao unidade(AliasPadrao);
    TAuditoria auditoria;
    for (const TParcelaAditamento &p : parcelas) {
        // The percentage is taken on the principal the caller supplied, without earlier
        // amendments: 10 percent of 250.00 gives 25.00.
        const double valor = novo.Porcentagem > 0 ? RoundDec(novo.Porcentagem * p.Principal / 100, 2)
                                                  : novo.Valor;
        // The comparison ignores the kind, so it holds for increases too. A value of 50 against a
        // principal of 30 skips that instalment, and the loop goes on with the others.
        if (RoundDec(p.Principal - valor, 2) < 0) {
            // Parcela is the number shown to the user; RefParcela is the key that the writes below
            // use.
            recusadas.append(QStringLiteral("Parcela nº %1").arg(p.Parcela));
            continue;
        }
        GravaProc(aditamentos::Modulo, divida, aditamentos::MotivoAditamento, processo, ServerNow(), novo.Obs, true, 0,
                  0, false, nullptr);
        const int id = aditamentos::Inserir(divida, p.RefParcela, novo, valor);
        auditoria.Auditar(QStringLiteral("Inseriu o registro número %1 - Cadastro de Aditamentos").arg(id));
        GravarSaldos(divida, p.RefParcela);
    }
    // One confirmation covers the whole list. An exception on one instalment leaves the method
    // before this point, so the earlier ones are not confirmed either.
    unidade.Confirmar();
    return recusadas;
}

// Only parses and touches no database. One bad line throws and rejects the whole list, while
// fields after the third are ignored.
QList<TParcelaAditamento> TAditamentos::LerParcelas(const QStringList &linhas)
{
    QList<TParcelaAditamento> parcelas;
    for (const QString &linha : linhas) {
        const QStringList campos = linha.split(u';');
        if (campos.size() < 3)
            throw EKoltErro(QStringLiteral("Parcela mal formada na lista de aditamentos: %1").arg(linha));
        QString principal = campos[1];
        principal.remove(u'.').replace(u',', u'.');
        bool ok1 = false;
        bool ok2 = false;
        bool ok3 = false;
        // The braces fill the struct in its declaration order, so reordering its fields would mix
        // up the numbers. "15;1.234,56;3" gives RefParcela 15, Principal 1234.56 and Parcela 3.
        TParcelaAditamento p{campos[0].toInt(&ok1), principal.toDouble(&ok2), campos[2].toInt(&ok3)};
        if (!ok1 || !ok2 || !ok3)
            throw EKoltErro(QStringLiteral("Parcela mal formada na lista de aditamentos: %1").arg(linha));
        parcelas.append(p);
    }
    return parcelas;
}
