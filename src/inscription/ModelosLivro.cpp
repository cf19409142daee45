/*
 * Keeps the models that debt books are printed from: their lines per page and per record, page
 * limit and layout. A save first bends the model to the rule of its layout, then checks the
 * numbers, and only then opens a transaction, in which it draws keys or locks the row, writes and
 * audits. A model that a book already points to can be neither changed nor deleted, and both paths
 * ask this after locking the row. The single checks can also be called on their own, before a
 * save.
 */
#include "ModelosLivro.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDB.h"
#include "Parametros.h"
#include "ParametrosDividas.h"

#include <QVariant>

namespace {

const QString modlivro_Titulo = QStringLiteral("Atenção...");
const QString modlivro_Atencao = QStringLiteral("Atenção");
const QString modlivro_Chave = QStringLiteral("KOLT_GERE_MODLI");
const QString modlivro_Tabela = QStringLiteral("KOLT_MODELO_LIVROS");

// The verb must bring its own trailing space: "Alterou " with key 12 and model 3 gives "Alterou o
// registro n° 12 | Modelo: 3 (Modelos de Livros)".
QString modlivro_LinhaAuditoria(const QString &verbo, const TModeloLivro &modelo)
{
    return verbo + QStringLiteral("o registro n° ") + QString::number(modelo.Referencial) + QStringLiteral(" | Modelo: ")
           + QString::number(modelo.Modelo) + QStringLiteral(" (Modelos de Livros)");
}

// Zero or less is stored as a typed null; LerModeloLivro turns the null back into 0, so "not set"
// makes the round trip.
QVariant modlivro_Numero(int valor)
{
    return valor > 0 ? QVariant(valor) : QVariant(QMetaType(QMetaType::Int));
}

// Changes the model in place, so the caller sees the values that were really saved. It has to run
// before modlivro_Conferir, which would otherwise check line counts that a locked layout is about
// to replace.
void modlivro_AplicarRegra(TModeloLivro &modelo)
{
    if (modelo.Layout < 0 || modelo.Layout >= TextosLayoutLivro.size())
        throw ERecusa(modlivro_Atencao, QStringLiteral("Escolha o layout do modelo."));
    const TRegraLayoutLivro regra = RegraLayoutLivro(modelo.Layout);
    if (regra.Travado) {
        modelo.LinhasPagina = regra.LinhasPagina;
        modelo.LinhasRegistro = regra.LinhasRegistro;
    }
    // Where the layout leaves no choice about the updated value, the flag is set to true whatever
    // the caller sent.
    if (!regra.ValorAtualizado)
        modelo.ValorAtualizado = true;
    // A user layout left over from an earlier choice is cleared for the other layouts, and is
    // stored as null.
    if (!regra.LayoutUsuario)
        modelo.IdLayout = 0;
    else if (modelo.IdLayout <= 0)
        throw ERecusa(modlivro_Atencao, QStringLiteral("Escolha o layout do usuário."));
}

void modlivro_Conferir(const TModeloLivro &modelo)
{
    // 32767 is the largest signed 16-bit number. A proposed number is checked here too, although
    // the save draws a new one later.
    if (modelo.Modelo < 1 || modelo.Modelo > 32767)
        throw ERecusa(modlivro_Atencao, QStringLiteral("O número do modelo deve estar entre 1 e 32767."));
    ConferirLinhasModelo(modelo.LinhasPagina);
    ConferirLinhasModelo(modelo.LinhasRegistro);
    // A page holds LINHAS_PAG div LINHAS_REG records: 64 lines at 3 a record give 21, but 50 lines
    // at 60 a record give 0, and such a book could take no debt.
    if (modelo.LinhasRegistro > modelo.LinhasPagina)
        throw ERecusa(modlivro_Titulo, QStringLiteral("As linhas por registro não podem passar das linhas por página."));
    ConferirPaginasModelo(modelo.Paginas);
}

} // namespace

// What each layout dictates. Layouts 1 to 3 lock the lines, at one line a record: 50, 64 and 10
// records a page. The user layout locks nothing but needs a layout id. Other numbers get the
// struct's defaults.
TRegraLayoutLivro RegraLayoutLivro(int layout)
{
    switch (layout) {
    case 1:
        return {true, 50, 1, true, false};
    case 2:
        return {true, 64, 1, true, false};
    case 3:
        return {true, 10, 1, false, false};
    case LayoutLivroUsuario:
        return {false, 0, 0, false, true};
    default:
        return {};
    }
}

TModeloLivro LerModeloLivro(int referencial)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select MODELO, LINHAS_PAG, LINHAS_REG, PAGINAS, STATUS, LAYOUT_FIXO, VALOR_ATUALIZADO,\n"
                                     "  ID_LAYOUT\n"
                                     "from KOLT_MODELO_LIVROS where REFERENCIAL = :MODELO"));
    consulta.Vincular(QStringLiteral("MODELO"), referencial);
    consulta.Executar();
    TModeloLivro modelo;
    // A missing model is no error here: the caller gets a fresh struct whose Referencial was not
    // set.
    if (!consulta.Proximo())
        return modelo;
    modelo.Referencial = referencial;
    modelo.Modelo = consulta.Valor(0).toInt();
    modelo.LinhasPagina = consulta.Valor(1).toInt();
    modelo.LinhasRegistro = consulta.Valor(2).toInt();
    modelo.Paginas = consulta.Valor(3).toInt();
    modelo.Ativo = consulta.Valor(4).toString().trimmed() == QLatin1String("A");
    modelo.Layout = consulta.Valor(5).toInt();
    // Only "N" switches the updated value off; a null or blank column counts as yes. The status
    // works the other way round: only "A" is active.
    modelo.ValorAtualizado = consulta.Valor(6).toString().trimmed() != QLatin1String("N");
    modelo.IdLayout = consulta.Valor(7).toInt();
    return modelo;
}

int NumeroModeloProposto()
{
    // On an empty table max gives null, which reads as 0, so the first proposal is 1. Nothing is
    // locked, so another user may be offered the same number; GravarModeloLivro draws it again
    // when told it was a proposal.
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(MODELO) from KOLT_MODELO_LIVROS"), {}).toInt() + 1;
}

int PaginasMinimasLivro()
{
    return TParametrosDividas::Ler().FolhaInicial;
}

void ConferirLinhasModelo(int linhas)
{
    if (linhas <= 0)
        throw ERecusa(modlivro_Titulo, QStringLiteral("Valor Inválido, o valor deverá ser maior que 0"));
}

void ConferirPaginasModelo(int paginas)
{
    const int minimo = PaginasMinimasLivro();
    // 0 means no page count was given and passes. With a minimum of 3, 2 is refused and 3
    // accepted.
    if (paginas != 0 && paginas < minimo)
        throw ERecusa(modlivro_Titulo,
                      QStringLiteral("Número de páginas inválido \r\nNúmero Minimo de Páginas: %1").arg(minimo));
}

bool ModeloLivroEmUso(int referencial)
{
    return ValorUnicoSQL(AliasPadrao, QStringLiteral("select count(*) from KOLT_LIVROS where MODLIVRO = :MODELO"),
                         {{QStringLiteral("MODELO"), referencial}})
               .toInt()
           > 0;
}

void ConferirEdicaoModeloLivro(int referencial)
{
    if (ModeloLivroEmUso(referencial))
        throw ERecusa(modlivro_Atencao,
                      QStringLiteral("Não será permitido alterar esse modelo pois existe livro cadastrado para ele."));
}

// Returns the key and also leaves it, the final model number and the adjusted fields in the struct
// passed in. proposto matters for an insert only: it says the number came from
// NumeroModeloProposto and may be replaced.
int GravarModeloLivro(TModeloLivro &modelo, TOperacao operacao, bool proposto)
{
    modlivro_AplicarRegra(modelo);
    modlivro_Conferir(modelo);
    TTransacao transacao(AliasPadrao);
    if (operacao == opInserir) {
        modelo.Referencial = ProximoNumeroMacroTravado(AliasPadrao, modlivro_Tabela, QStringLiteral("REFERENCIAL"), QString());
        // A number the user typed is kept; a mere proposal gives way to the next one drawn inside
        // this transaction.
        if (proposto)
            modelo.Modelo = ProximoNumeroMacroTravado(AliasPadrao, modlivro_Tabela, QStringLiteral("MODELO"), QString());
        // Checked a second time because the drawn number was not known before: with 32767 as the
        // highest, the draw gives 32768.
        if (modelo.Modelo > 32767)
            throw ERecusa(modlivro_Atencao, QStringLiteral("O número do modelo deve estar entre 1 e 32767."));
    } else {
        // The lock comes before the use check, so the row cannot be changed or deleted by someone
        // else between check and update.
        if (!TravarLinha(AliasPadrao, modlivro_Tabela, {QStringLiteral("MODELO")},
                         {{QStringLiteral("REFERENCIAL"), modelo.Referencial}}))
            throw ERecusa(modlivro_Atencao, QStringLiteral("O modelo não existe mais."));
        ConferirEdicaoModeloLivro(modelo.Referencial);
    }
    // One set of values serves both statements, so a new column has to be added here, in the
    // insert and in the update. REFERENCIAL is a stored value in the first and the search key in
    // the second.
    const TValoresSQL valores = {{QStringLiteral("REFERENCIAL"), modelo.Referencial},
                                 {QStringLiteral("MODELO"), modelo.Modelo},
                                 {QStringLiteral("LINHAS_PAG"), modelo.LinhasPagina},
                                 {QStringLiteral("LINHAS_REG"), modelo.LinhasRegistro},
                                 {QStringLiteral("PAGINAS"), modlivro_Numero(modelo.Paginas)},
                                 {QStringLiteral("STATUS"), modelo.Ativo ? QStringLiteral("A") : QStringLiteral("I")},
                                 {QStringLiteral("LAYOUT_FIXO"), modelo.Layout},
                                 {QStringLiteral("VALOR_ATUALIZADO"), modelo.ValorAtualizado ? QStringLiteral("S") : QStringLiteral("N")},
                                 {QStringLiteral("ID_LAYOUT"), modlivro_Numero(modelo.IdLayout)}};
    ExecutarSQL(AliasPadrao,
                operacao == opInserir
                    ? QStringLiteral("insert into KOLT_MODELO_LIVROS (REFERENCIAL, MODELO, LINHAS_PAG, LINHAS_REG, PAGINAS,\n"
                                     "  STATUS, LAYOUT_FIXO, VALOR_ATUALIZADO, ID_LAYOUT)\n"
                                     "values (:REFERENCIAL, :MODELO, :LINHAS_PAG, :LINHAS_REG, :PAGINAS, :STATUS, :LAYOUT_FIXO,\n"
                                     "  :VALOR_ATUALIZADO, :ID_LAYOUT)")
                    : QStringLiteral("update KOLT_MODELO_LIVROS set MODELO = :MODELO, LINHAS_PAG = :LINHAS_PAG,\n"
                                     "  LINHAS_REG = :LINHAS_REG, PAGINAS = :PAGINAS, STATUS = :STATUS, LAYOUT_FIXO = :LAYOUT_FIXO,\n"
                                     "  VALOR_ATUALIZADO = :VALOR_ATUALIZADO, ID_LAYOUT = :ID_LAYOUT\n"
                                     "where REFERENCIAL = :REFERENCIAL"),
                valores);
    AuditarAcessoNoPrograma(modlivro_Chave, modlivro_LinhaAuditoria(operacao == opInserir ? QStringLiteral("Inseriu ")
                                                                                          : QStringLiteral("Alterou "),
                                                                    modelo));
    transacao.Confirmar();
    return modelo.Referencial;
}

void ExcluirModeloLivro(int referencial)
{
    TTransacao transacao(AliasPadrao);
    // Locking also fetches the model number, which the audit line needs once the row is gone.
    const auto linha = TravarLinha(AliasPadrao, modlivro_Tabela, {QStringLiteral("MODELO")},
                                   {{QStringLiteral("REFERENCIAL"), referencial}});
    if (!linha)
        throw ERecusa(modlivro_Atencao, QStringLiteral("O modelo não existe mais."));
    if (ModeloLivroEmUso(referencial))
        throw ERecusa(modlivro_Atencao,
                      QStringLiteral("Não será permitido excluir esse modelo pois existe livro cadastrado para ele."));
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from KOLT_MODELO_LIVROS where REFERENCIAL = :MODELO"),
                {{QStringLiteral("MODELO"), referencial}});
    // Only the two fields that modlivro_LinhaAuditoria reads are filled in.
    TModeloLivro modelo;
    modelo.Referencial = referencial;
    modelo.Modelo = linha->at(0).toInt();
    AuditarAcessoNoPrograma(modlivro_Chave, modlivro_LinhaAuditoria(QStringLiteral("Excluiu "), modelo));
    transacao.Confirmar();
}
