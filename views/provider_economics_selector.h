#pragma once

// The classic Provider economics selector: a list of the derived Provider economics series,
// "Select all", "Show selected graphs" and "Cancel". It opens one results graph window for the
// chosen series and closes.

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;

class ProviderEconomicsSelector : public QDialog {
    Q_OBJECT

public:
    // Lists g_providerEconomicsSeries as it stands now; owned by `owner`.
    explicit ProviderEconomicsSelector(QWidget* owner);

    QListWidget* seriesList() const { return list; }
    QPushButton* selectAllButton() const { return selectAllPush; }
    QPushButton* showButton() const { return showPush; }
    QPushButton* cancelButton() const { return cancelPush; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showSelectedGraphs();
    void applyColours();

    QListWidget* list = nullptr;
    QPushButton* selectAllPush = nullptr;
    QPushButton* showPush = nullptr;
    QPushButton* cancelPush = nullptr;
    std::vector<std::string> labels; // the listed series labels, in list order
};

// Replaces an open selector by a new one over the current series and shows it.
void openProviderEconomicsSelector(QWidget* owner);

// The open selector, or none.
ProviderEconomicsSelector* providerEconomicsSelector();

// Lets showProviderEconomicsGraphs(false) open the selector, owned by `owner` while it lives.
void installProviderEconomicsWindows(QWidget* owner);
