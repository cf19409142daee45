/*
 * Carries remittance layouts to and from a text file of fixed 340-character records, and copies
 * layouts and items within the database. RegistrosTrocaRemessa writes the positions that Importar
 * reads back, so the two must change together. An import first checks the structure record by
 * record, then, if that gave no error, checks each item against the layout's engine, and only then
 * saves everything in one transaction. Errors found by these checks are gathered under their
 * record's sequence and go to a log named after the imported file.
 */
#include "TrocaRemessa.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Calculo.h"
#include "FuncoesArquivos.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "MotorRemessa.h"
#include "Win1252.h"

#include <QFileInfo>
#include <QHash>

namespace {

const QString troca_Atencao = QStringLiteral("Atenção!!!");
const QString troca_Fim = QStringLiteral("\r\n");

QString troca_Texto(const QString &valor, int largura)
{
    // A longer value is written whole, as the tables' widths keep values
    // within their fields.
    return valor.leftJustified(largura, u' ');
}

// Filled with zeros at the left: 42 becomes "0000000042", the ten characters most numeric fields
// take.
QString troca_Numero(int valor, int largura = 10)
{
    return QStringLiteral("%1").arg(valor, largura, 10, QLatin1Char('0'));
}

// Positions 1-based, both included.
QString troca_Campo(const QString &linha, int primeira, int ultima)
{
    // Positions 331 to 340 become mid(330, 10). A line that ends earlier gives a shorter or empty
    // text, not an error.
    return linha.mid(primeira - 1, ultima - primeira + 1);
}

// Missing or unreadable digits come out as 0, so a malformed field has to be reported by Digitos.
int troca_Inteiro(const QString &linha, int primeira, int ultima)
{
    return troca_Campo(linha, primeira, ultima).trimmed().toInt();
}

QString troca_Posicao(int posicao)
{
    return QStringLiteral("%1").arg(posicao, 3, 10, QLatin1Char('0'));
}

void troca_Gravar(const QString &arquivo, const QStringList &linhas)
{
    QByteArray conteudo;
    for (const QString &linha : linhas)
        conteudo += ParaWin1252(linha + troca_Fim);
    GravarArquivoInteiro(arquivo, conteudo);
}

// The error list of an import: after an error that stops the listing no
// further error is listed.
class troca_Erros
{
public:
    void Erro(const QString &sequencia, const QString &mensagem, bool para = false)
    {
        if (FParou)
            return;
        FLinhas.append(troca_Texto(sequencia, 10) + QStringLiteral("  ") + mensagem);
        // Cannot reset the stop: once FParou is true, the return above is taken first. The
        // stopping error itself is still listed.
        FParou = para;
    }
    // Positions that must hold digits (at most one "-").
    void Digitos(const QString &linha, const QString &sequencia, const QList<QPair<int, int>> &faixas)
    {
        // Blanks in a range are refused, while a range beyond the end of a short line passes as
        // empty. The first bad range stops the list, so the later ones add nothing.
        for (const auto &[primeira, ultima] : faixas)
            if (!DigitosTrocaRemessa(troca_Campo(linha, primeira, ultima)))
                Erro(sequencia,
                     QStringLiteral("Estrutura inválida. Posição %1 a %2 deve conter somente números.")
                         .arg(troca_Posicao(primeira), troca_Posicao(ultima)),
                     true);
    }
    const QStringList &Linhas() const { return FLinhas; }

private:
    QStringList FLinhas;
    bool FParou = false;
};

void troca_GravarLog(const QString &arquivoLog, const QStringList &erros)
{
    QStringList linhas{QStringLiteral("Arquivo de Ocorrências - Importação do LayOut do Arquivo Remessa"),
                       QStringLiteral("Arquivo: ") + QFileInfo(arquivoLog).fileName(), QString()};
    // An empty list is what marks success, so a caller that failed must pass at least one line.
    if (erros.isEmpty()) {
        linhas.append(QStringLiteral("Nenhum erro encontrado - Importado: ")
                      + ServerNow().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    } else {
        // The ten-character sequence and two blanks match the columns that troca_Erros writes.
        linhas.append(QStringLiteral("Seq.        Descrição do Erro") + QString(85, u' '));
        linhas.append(QString(10, u'-') + QStringLiteral("  ") + QString(102, u'-'));
        linhas.append(erros);
        linhas.append(QString());
    }
    troca_Gravar(arquivoLog, linhas);
}

// A step or parameter read from the file, with its record's sequence.
struct troca_Item
{
    TItemRemessa Item;
    QString Sequencia;
};

// The editor's checks of every step and parameter read, each step compiled
// against the layout's engine.
QStringList troca_VerificarItens(const TLayoutRemessa &layout, QList<troca_Item> &itens)
{
    // The engine is prepared with all the items at once, so a step can be checked against names
    // that other items bring.
    QList<TItemRemessa> todos;
    for (const troca_Item &lido : itens)
        todos.append(lido.Item);
    // Holds the formula catalogue that Preparar needs. As fim is declared before motor, the engine
    // is destroyed before the catalogue is released, also when an exception leaves.
    CalculoInicia();
    struct TFim {
        ~TFim() { CalculoFinaliza(); }
    } fim;
    TMotorRemessa motor;
    motor.Preparar(layout, todos);
    troca_Erros erros;
    for (int n = 0; n < itens.size(); ++n) {
        // A reference, because the checks change the item: the trimmed result and the type that
        // VerificarPasso sets are what Importar saves.
        TItemRemessa &item = itens[n].Item;
        try {
            if (item.Parametro) {
                motor.VerificarParametro(item);
            } else {
                const QString label = item.Resulta.trimmed().toUpper();
                bool labelRepetido = false;
                // A label is a result starting with ":". It counts as repeated only within the
                // same CodigoItem, ignoring case and outer blanks: ":fim" and ":FIM" in one line
                // repeat, in two different lines they do not.
                for (int outro = 0; outro < itens.size(); ++outro)
                    labelRepetido = labelRepetido
                        || (outro != n && label.startsWith(u':') && itens.at(outro).Item.CodigoItem == item.CodigoItem
                            && itens.at(outro).Item.Resulta.trimmed().toUpper() == label);
                // The step is passed as not repeated because Importar has already reported
                // duplicate records, and this check runs only when there were none.
                motor.VerificarPasso(item, false, labelRepetido);
            }
        } catch (const EKoltErro &recusa) {
            // Does not stop the list, so one pass reports every refused item.
            erros.Erro(itens.at(n).Sequencia, recusa.Mensagem());
        }
    }
    return erros.Linhas();
}

} // namespace

QStringList RegistrosTrocaRemessa(int numero)
{
    const TLayoutRemessa l = TCadastroRemessa::Layout(numero);
    QStringList registros;
    // The fields end at position 143; 187 zeros bring the record to 330 and the sequence takes 331
    // to 340.
    registros.append(QStringLiteral("1") + troca_Texto(l.Nome, 50) + troca_Texto(l.NomeArquivo, 8) + troca_Numero(l.Colunas)
                     + troca_Numero(l.FaixaColuna) + troca_Numero(l.FaixaTamanho) + troca_Numero(l.Cabecalhos)
                     + troca_Numero(l.Detalhes) + troca_Numero(l.Rodapes) + troca_Numero(l.TipoArquivo)
                     + troca_Texto(l.OrdemClassificacao, 4) + troca_Numero(l.TipoClassificacao) + QString(187, u'0')
                     + troca_Numero(1));
    const QList<TItemRemessa> itens = TCadastroRemessa::TodosItens(numero);
    // The sequence is the record's place in the file: the layout is 1, so the first item gets 2.
    for (const TItemRemessa &i : itens)
        registros.append(QStringLiteral("2") + troca_Texto(i.CodigoItem, 6) + troca_Numero(i.Passo) + troca_Texto(i.Resulta, 20)
                         + troca_Texto(i.Expressao, 200) + (i.Parametro ? u'S' : u'N') + troca_Texto(i.Descricao, 50)
                         + troca_Numero(i.Decimais) + troca_Numero(i.Tipo) + troca_Numero(i.Referencial)
                         + troca_Numero(i.Ordem) + QStringLiteral("00") + troca_Numero(int(registros.size()) + 1));
    // The item count in positions 2 to 11 is what the import compares with the items it read.
    registros.append(QStringLiteral("9") + troca_Numero(int(itens.size())) + QString(319, u'0')
                     + troca_Numero(int(registros.size()) + 1));
    return registros;
}

QString ArquivoLogTrocaRemessa(const QString &arquivo)
{
    // Replaces a three-letter extension: "banco.rem" gives "banco.Log". The minimum is needed
    // because chopped() must not be asked for more characters than there are.
    return arquivo.chopped(std::min<qsizetype>(3, arquivo.size())) + QStringLiteral("Log");
}

// The dash may stand anywhere, and an empty text passes.
bool DigitosTrocaRemessa(const QString &texto)
{
    int tracos = 0;
    for (const QChar c : texto) {
        if (c == u'-')
            ++tracos;
        else if (!c.isDigit())
            return false;
    }
    return tracos <= 1;
}

TTrocaRemessa::TTrocaRemessa(QString legenda, QString chaveGerencia)
    : FLegenda(std::move(legenda))
    , FChave(std::move(chaveGerencia))
{
}

void TTrocaRemessa::Auditar(const QString &acao) const
{
    AuditarAcessoNoPrograma(FChave, QStringLiteral("Formulário: ") + FLegenda + QStringLiteral(" || ") + acao);
}

void TTrocaRemessa::Exportar(int layout, const QString &arquivo) const
{
    // The records are complete before the file is touched, so a layout that cannot be read leaves
    // an existing file as it was. The audit comes after the writing, so a failed export is not
    // recorded as done.
    const QStringList registros = RegistrosTrocaRemessa(layout);
    troca_Gravar(arquivo, registros);
    Auditar(QStringLiteral("Exportou o arquivo remessa ") + TCadastroRemessa::Layout(layout).Nome);
}

TResultadoImportacaoRemessa TTrocaRemessa::Importar(const QString &arquivo) const
{
    TResultadoImportacaoRemessa resultado;
    resultado.ArquivoLog = ArquivoLogTrocaRemessa(arquivo);
    const QStringList linhas = LinhasTexto(DeWin1252(
        LerArquivoExterno(arquivo, TamanhoMaximoArquivo, QStringLiteral("arquivos de layout de remessa"))));
    if (linhas.isEmpty())
        throw ERecusa(troca_Atencao, QStringLiteral("O arquivo %1 está vazio.").arg(arquivo));

    troca_Erros erros;
    TLayoutRemessa layout;
    layout.Modulo = Info.Modulo;
    QList<troca_Item> itens;
    QHash<QString, int> lidos;   // code, step (and a parameter's name) of the step records
    bool temLayout = false;
    bool temTrailer = false;
    // One less than the first record's sequence, so the numbering may start anywhere. After that
    // it must rise but may skip: 5, 7, 8 passes, 5, 5 does not.
    int anterior = linhas.isEmpty() ? 0 : troca_Inteiro(linhas.first(), 331, 340) - 1;
    for (const QString &linha : linhas) {
        const QChar tipo = linha.isEmpty() ? QChar() : linha.at(0);
        // Also catches an empty line, whose type is a null character. This leaves at once by
        // exception, before any log is written.
        if (!tipo.isDigit())
            throw ERecusa(troca_Atencao, QStringLiteral("'%1' não é um valor inteiro válido.").arg(linha.left(1)));
        const QString sequencia = troca_Campo(linha, 331, 340);
        if (tipo == u'2') {
            const QString codigo = troca_Campo(linha, 2, 7);
            // Steps are told apart by code and step number. Parameters, whose code starts with
            // "PT", may share a step number, so their name joins the key.
            QString chave = codigo + u'|' + troca_Campo(linha, 8, 17);
            if (codigo.startsWith(QLatin1String("PT")))
                chave += u'|' + troca_Campo(linha, 18, 37);
            if (lidos.contains(chave))
                erros.Erro(sequencia, QStringLiteral("Registro duplicado."));
            lidos.insert(chave, 1);
        }
        const int numero = sequencia.trimmed().toInt();
        // Stops the error list but not the loop: later records are still read, with nothing more
        // listed.
        if (numero <= anterior)
            erros.Erro(sequencia, QStringLiteral("O arquivo está desordenado."), true);
        anterior = numero;
        switch (tipo.unicode()) {
        case u'1': {
            temLayout = true;
            layout.Nome = troca_Campo(linha, 2, 51).trimmed();
            // The name must be new within the current module; the same name in another module is
            // no obstacle.
            const int existentes =
                ValorUnicoSQL(AliasPadrao,
                              QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA where (MODULO = :MODULO) and "
                                             "(NOME_CONVENIO = :NOME)"),
                              {{QStringLiteral("MODULO"), Info.Modulo}, {QStringLiteral("NOME"), layout.Nome}})
                    .toInt();
            if (existentes > 0)
                erros.Erro(sequencia, QStringLiteral("Já existe esse arquivo remessa cadastrado."));
            // Positions 130 to 133 are left out because the classification order is text.
            erros.Digitos(linha, sequencia,
                          {{60, 69}, {70, 79}, {80, 89}, {90, 99}, {100, 109}, {110, 119}, {120, 129}, {134, 143}});
            layout.NomeArquivo = troca_Campo(linha, 52, 59).trimmed();
            layout.Colunas = troca_Inteiro(linha, 60, 69);
            layout.FaixaColuna = troca_Inteiro(linha, 70, 79);
            layout.FaixaTamanho = troca_Inteiro(linha, 80, 89);
            layout.Cabecalhos = troca_Inteiro(linha, 90, 99);
            layout.Detalhes = troca_Inteiro(linha, 100, 109);
            layout.Rodapes = troca_Inteiro(linha, 110, 119);
            layout.TipoArquivo = troca_Inteiro(linha, 120, 129);
            layout.OrdemClassificacao = troca_Campo(linha, 130, 133).trimmed();
            layout.TipoClassificacao = troca_Inteiro(linha, 134, 143);
            break;
        }
        case u'2': {
            erros.Digitos(linha, sequencia, {{8, 17}, {289, 298}, {299, 308}, {309, 318}, {319, 328}});
            // Upper-cased before the test, so "s" and "n" are accepted.
            const QString parametro = troca_Campo(linha, 238, 238).toUpper();
            if (parametro != QLatin1String("S") && parametro != QLatin1String("N"))
                erros.Erro(sequencia, QStringLiteral("Valor do campo \"Parametro\" inválido. Utilize (S)im ou (N)ão. "
                                                     "Posição 238 a 238"));
            troca_Item lido;
            lido.Sequencia = sequencia;
            TItemRemessa &i = lido.Item;
            i.CodigoItem = troca_Campo(linha, 2, 7).trimmed();
            i.Passo = troca_Inteiro(linha, 8, 17);
            i.Resulta = troca_Campo(linha, 18, 37).trimmed();
            i.Expressao = troca_Campo(linha, 38, 237).trimmed();
            i.Parametro = parametro == QLatin1String("S");
            i.Descricao = troca_Campo(linha, 239, 288).trimmed();
            i.Decimais = troca_Inteiro(linha, 289, 298);
            i.Tipo = troca_Inteiro(linha, 299, 308);
            i.Ordem = troca_Inteiro(linha, 319, 328);
            itens.append(lido);
            break;
        }
        case u'3':
            // The payroll modules' summary: checked, never stored here.
            erros.Digitos(linha, sequencia, {{34, 49}, {58, 65}, {74, 81}, {90, 97}, {106, 113}});
            break;
        case u'9':
            temTrailer = true;
            // Counts the items read so far, so the trailer has to come after them.
            if (troca_Inteiro(linha, 2, 11) != itens.size())
                erros.Erro(sequencia, QStringLiteral("O nº de itens cadastrados não confere com o nº relacionado."));
            break;
        default:
            erros.Erro(sequencia, QStringLiteral("O identificador é inválido."), true);
        }
    }

    // A file without its layout record or its trailer is not a whole
    // exchange file, whatever else it holds.
    if (!temLayout)
        erros.Erro(QString(), QStringLiteral("O arquivo não tem o registro do layout (tipo 1)."));
    if (!temTrailer)
        erros.Erro(QString(), QStringLiteral("O arquivo não tem o trailer (tipo 9); o arquivo está incompleto."));
    resultado.Erros = erros.Linhas();
    // The engine's checks wait for a structure without errors; half-read items would only add
    // misleading refusals.
    if (resultado.Erros.isEmpty())
        resultado.Erros = troca_VerificarItens(layout, itens);
    if (!resultado.Erros.isEmpty()) {
        // The caller learns of these errors from the result, not from an exception, and nothing
        // has been saved.
        troca_GravarLog(resultado.ArquivoLog, resultado.Erros);
        return resultado;
    }

    TTransacao transacao(AliasPadrao);
    try {
        // The layout is saved first because the items take its number just below.
        TCadastroRemessa::GravarLayout(layout, true);
        for (troca_Item &lido : itens) {
            lido.Item.Arquivo = layout.Numero;
            TCadastroRemessa::GravarItem(lido.Item, true);
        }
        // Inside the transaction, so a failure to audit undoes the import too.
        Auditar(QStringLiteral("Importou o layout de arquivo ") + layout.NomeArquivo);
        transacao.Confirmar();
    } catch (const EKoltErro &erro) {
        // Undone before the log is written, so a problem with the log cannot leave half an import
        // open. The entry has a blank sequence because the failure belongs to no single record,
        // and the caller still gets the exception.
        transacao.Desfazer();
        troca_GravarLog(resultado.ArquivoLog, {troca_Texto(QString(), 10) + QStringLiteral("  ") + erro.Mensagem()});
        throw;
    }
    resultado.Layout = layout.Numero;
    // Written after the commit, so the log reports success only for a stored layout. If writing it
    // fails, the import remains stored.
    troca_GravarLog(resultado.ArquivoLog, {});
    return resultado;
}

int TTrocaRemessa::CopiarLayout(int numero) const
{
    TLayoutRemessa copia = TCadastroRemessa::Layout(numero);
    // Kept because the audit names the original, while copia gets a new name just below.
    const QString nome = copia.Nome;
    copia.Modulo = Info.Modulo;
    copia.Nome = copia.Nome.trimmed() + QStringLiteral(" (Cópia)");
    // The stored file number is cleared, so the copy does not continue the original's numbering.
    copia.NSA = QVariant();
    TTransacao transacao(AliasPadrao);
    TCadastroRemessa::GravarLayout(copia, true);
    // Items are still read under the original's number; each is a copy by value, moved to the new
    // layout before it is saved.
    for (TItemRemessa item : TCadastroRemessa::TodosItens(numero)) {
        item.Arquivo = copia.Numero;
        TCadastroRemessa::GravarItem(item, true);
    }
    Auditar(QStringLiteral("Copiou o arquivo remessa ") + nome);
    transacao.Confirmar();
    return copia.Numero;
}

// A copied parameter keeps its step number and takes the name in variavel; a copied step ignores
// variavel and goes to the end of its line.
TItemRemessa TTrocaRemessa::CopiarItem(const TItemRemessa &item, const QString &variavel) const
{
    TItemRemessa copia = item;
    TTransacao transacao(AliasPadrao);
    if (item.CodigoItem.startsWith(QLatin1String("PT"))) {
        copia.Resulta = variavel;
    } else {
        // The highest step of the same layout and line plus 5: after 20 comes 25, and a line
        // without steps starts at 5.
        copia.Passo = ValorUnicoSQL(AliasPadrao,
                                    QStringLiteral("select coalesce(max(PASSO), 0) from UVE_ARQUIVO_REMESSA_ITENS "
                                                   "where (CODIGO_ARQUIVO = :ARQUIVO) and (CODIGO_ITEM = :ITEM)"),
                                    {{QStringLiteral("ARQUIVO"), item.Arquivo}, {QStringLiteral("ITEM"), item.CodigoItem}})
                          .toInt()
            + 5;
    }
    TCadastroRemessa::GravarItem(copia, true);
    transacao.Confirmar();
    return copia;
}
