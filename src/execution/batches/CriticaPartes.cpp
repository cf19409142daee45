/*
 * Judges the persons of a batch item and stores which of them are kept out of its process. Avaliar
 * only computes: it turns the persons into display rows, a log and a result, relying on
 * CamposFaltando for what is missing. Gravar replaces the items' rows in ZEQ_CRITICA_PESSOA;
 * MarcarRemocao and MarcarComProblema then tick Removido on display rows in memory, and
 * RemoverMarcadas stores those ticks. That last step updates rows and inserts none, so Gravar must
 * have run before it.
 */
#include "CriticaPartes.h"

#include "Banco.h"
#include "CriticaLote.h"
#include "Excecoes.h"
#include "ListaChaves.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

namespace critica_partes {

const QString QuebraLinha = QStringLiteral("\r\n");

// One call of arg fills the three places, so a "%2" inside a person's name stays text and is not
// taken for a placeholder.
QString LinhaLog(const QString &pessoa, const QString &nome, const QString &texto)
{
    return QStringLiteral("Interessado %1 - %2 [%3]").arg(pessoa, nome, texto) + QuebraLinha;
}

int Digitos(const QString &texto)
{
    int n = 0;
    for (const QChar c : texto)
        n += c.isDigit() ? 1 : 0;
    return n;
}

} // namespace critica_partes

QString TCriticaPartesItem::CamposFaltando(const TPessoaParte &p, bool checarDocumento)
{
    QString faltam;
    if (checarDocumento && p.Documento.trimmed().isEmpty())
        faltam += QStringLiteral(", Documento (CPF / CNPJ)");
    // Only digits count, not dots or dashes: "12.345-6" has 6 and is reported as invalid,
    // "1.234.567" has 7 and passes.
    if (p.CriticarRg == 1) {
        if (p.Rg.trimmed().isEmpty())
            faltam += QStringLiteral(", RG (Nulo)");
        else if (critica_partes::Digitos(p.Rg) <= 6)
            faltam += QStringLiteral(", RG Inválido [%1]").arg(p.Rg);
    }
    const std::pair<const QString *, const char16_t *> endereco[] = {
        {&p.DsLogradouro, u", Logradouro"}, {&p.Bairro, u", Bairro"}, {&p.DsMunicipio, u", Município"},
        {&p.Uf, u", Estado"},               {&p.Cep, u", CEP"},
    };
    for (const auto &[campo, texto] : endereco)
        if (campo->trimmed().isEmpty())
            faltam += QString::fromUtf16(texto);
    // Each piece begins with ", ", so the first two characters go; with nothing missing the result
    // stays empty, which Avaliar takes as complete.
    return faltam.mid(2);
}

TResultadoCriticaPartes TCriticaPartesItem::Avaliar(int item, const QList<TPessoaParte> &pessoas, const QDate &hoje,
                                                    bool somenteSemCritica, bool checarDocumento)
{
    using namespace critica_partes;
    TResultadoCriticaPartes r;
    // The comparison with corte is strict: who turns 18 on hoje is no longer a minor.
    const QDate corte = hoje.addYears(-18);
    // j, the persons that count, must be known before the main loop, which compares with it. Of
    // three persons, one removed earlier, j is 2 under somenteSemCritica and 3 otherwise.
    int j = 0;
    for (const TPessoaParte &p : pessoas)
        j += somenteSemCritica && p.Removida == 1 ? 0 : 1;
    if (pessoas.isEmpty()) {
        TPessoaCritica linha;
        linha.Item = item;
        linha.DsCritica = QStringLiteral("<Proprietário não cadastrado em co-responsáveis.>");
        linha.Cor = 2;
        r.Pessoas.append(linha);
        r.Log = LinhaLog(QString(), QString(), QStringLiteral("Proprietário não cadastrado em co-responsáveis."));
    }
    bool aviso = false;
    int k = 0;
    for (const TPessoaParte &p : pessoas) {
        TPessoaCritica linha;
        linha.Item = item;
        linha.IdPessoa = p.IdPessoa;
        linha.NomeRazao = p.NomeRazao;
        linha.Bloqueado = p.Bloqueada == 1;
        linha.TpPessoa = p.TpPessoa;
        linha.Removida = somenteSemCritica && p.Removida == 1;
        if (linha.Removida) {
            linha.Ocultar = true;
            if (p.TpPessoa == 0)
                r.PrincipalRemovido = true;
            r.Pessoas.append(linha);
            continue;
        }
        const QString faltam = CamposFaltando(p, checarDocumento);
        const bool menor = p.DtNascimento.isValid() && p.DtNascimento > corte;
        k += linha.Bloqueado ? 1 : 0;
        // A person with nothing to report is hidden, except a principal who is not the only one
        // counted: he is shown as correct beside the others.
        if (faltam.isEmpty() && !linha.Bloqueado && !menor && (p.TpPessoa == 1 || j <= 1)) {
            linha.Ocultar = true;
            r.Pessoas.append(linha);
            continue;
        }
        // Missing fields outrank the rest. A blocked person is a problem when he is the only one
        // counted, a warning beside others.
        linha.Cor = !faltam.isEmpty() || (linha.Bloqueado && j == 1) ? 2 : linha.Bloqueado || menor ? 1 : 0;
        if (!faltam.isEmpty()) {
            linha.DsCritica = QStringLiteral("Campos obrigatórios: %1").arg(faltam);
            r.Log += LinhaLog(QString::number(p.IdPessoa), p.NomeRazao.trimmed(), linha.DsCritica);
        } else if (linha.Bloqueado) {
            // Logged only when all counted persons are blocked, and then at the last one: with two
            // blocked, the first has k = 1 against j = 2 and logs nothing, the second has k = 2
            // and logs. One blocked of two gives a row but no log line.
            linha.DsCritica = QStringLiteral("<Pessoa Bloqueada>");
            if (k == j)
                r.Log += LinhaLog(QString::number(p.IdPessoa), p.NomeRazao.trimmed(), QStringLiteral("Pessoa bloqueada"));
        } else if (menor) {
            linha.DsCritica =
                QStringLiteral("<Menor de Idade - Nascimento em %1>").arg(p.DtNascimento.toString(QStringLiteral("dd/MM/yyyy")));
            aviso = true;
        } else {
            linha.DsCritica = QStringLiteral("<Devedor Principal - Dados Corretos>");
        }
        r.Pessoas.append(linha);
    }
    r.Resultado = !r.Log.isEmpty() ? cpCritica : aviso ? cpSomenteAviso : cpNenhum;
    return r;
}

void TCriticaPartesItem::Gravar(const QList<std::pair<int, QList<TPessoaParte>>> &itens, bool somenteSemCritica,
                                const QString &conexao)
{
    // Items without persons are included, so their earlier rows go even though nothing replaces
    // them.
    QList<int> apagar;
    for (const auto &[item, pessoas] : itens)
        apagar.append(item);
    ExecutarPorFatias(conexao, QStringLiteral("delete from ZEQ_CRITICA_PESSOA where %1"), QStringLiteral("ID_LOTE_ITENS"),
                      apagar);
    TLinhasGravacao linhas;
    linhas.Colunas = {{QStringLiteral("ID_LOTE_ITENS"), QStringLiteral("integer")},
                      {QStringLiteral("ID_PESSOA"), QStringLiteral("integer")},
                      {QStringLiteral("BLOQUEADA"), QStringLiteral("smallint")},
                      {QStringLiteral("REMOVIDA"), QStringLiteral("smallint")}};
    // Values follow the order of Colunas. Without somenteSemCritica REMOVIDA is written as 0,
    // which undoes earlier removals.
    for (const auto &[item, pessoas] : itens)
        for (const TPessoaParte &p : pessoas)
            linhas.Linhas.append({item, p.IdPessoa, p.Bloqueada, somenteSemCritica ? p.Removida : 0});
    linhas.Executar(conexao, QStringLiteral("insert into ZEQ_CRITICA_PESSOA (ID_LOTE_ITENS, ID_PESSOA, BLOQUEADA, "
                                            "REMOVIDA) select ID_LOTE_ITENS, ID_PESSOA, BLOQUEADA, REMOVIDA from (%1) V"));
}

bool TCriticaPartesItem::MarcarRemocao(QList<TPessoaCritica> &pessoasDoItem, int pessoa)
{
    TPessoaCritica *alvo = nullptr;
    int restam = 0;
    for (TPessoaCritica &p : pessoasDoItem) {
        // Counts who would remain. With one other person blocked and another already ticked,
        // restam is 0 and the removal is refused.
        if (p.IdPessoa == pessoa)
            alvo = &p;
        else if (!p.Bloqueado && !p.Removido && !p.Removida)
            ++restam;
    }
    if (!alvo || alvo->Bloqueado)
        return false;
    if (restam == 0)
        throw ERecusa(QStringLiteral("Remover Pessoa"),
                      QStringLiteral("Deve haver ao menos uma pessoa responsável pela inscrição,%1portanto não é "
                                     "possível remover essa pessoa.")
                          .arg(critica_partes::QuebraLinha));
    alvo->Removido = true;
    return true;
}

void TCriticaPartesItem::RemoverMarcadas(const QList<TPessoaCritica> &pessoas, const QString &conexao)
{
    TTransacao transacao(conexao);
    for (const TPessoaCritica &p : pessoas)
        if (p.Removido && !p.Ocultar)
            ExecutarSQL(conexao,
                        QStringLiteral("update ZEQ_CRITICA_PESSOA set REMOVIDA = 1 where ID_LOTE_ITENS = :ITEM and "
                                       "ID_PESSOA = :PESSOA"),
                        {{QStringLiteral("ITEM"), p.Item}, {QStringLiteral("PESSOA"), p.IdPessoa}});
    transacao.Confirmar();
}

int TCriticaPartesItem::MarcarComProblema(QList<TPessoaCritica> &pessoas)
{
    // Hidden rows count too: a problematic party beside a hidden, correct one is in an item of two
    // and can be ticked.
    QHash<int, int> porItem;
    for (const TPessoaCritica &p : pessoas)
        ++porItem[p.Item];
    int marcadas = 0;
    for (TPessoaCritica &p : pessoas)
        if (!p.Ocultar && !p.Bloqueado && p.Cor == 2 && p.TpPessoa == 1 && porItem.value(p.Item) > 1 && !p.Removido) {
            p.Removido = true;
            ++marcadas;
        }
    return marcadas;
}
